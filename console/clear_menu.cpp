// The Clear menu: empties the message window, a logo slot or a designer
// page, or all of them. Every item waits for the printer to be found, like
// the printer commands, and then touches only what it clears.
#include "console/logo.h"
#include "console/main_window.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"

namespace {

// The slot's height stays; with no path its readers see no logo.
void ClearLogo(int slot, TImage& picture) {
  if (!PassGuards(Guards::Ready)) return;
  LogoSlotOf(slot).path = "";
  BlankPicture(picture);
}

// The texts first, then line by line the size, height and kind groups, so
// that a kind handler finds its line's other groups already reset.
void ClearPage(TicketKind kind) {
  if (!PassGuards(Guards::Ready)) return;
  const auto page = DesignerPage(kind);
  for (const DesignerLine& line : page) line.text->SetText("");
  for (const DesignerLine& line : page) {
    line.size->SetItemIndex(0);
    line.height->SetItemIndex(0);
    line.kind->SetItemIndex(0);
  }
}

}  // namespace

void TForm1::MessageWindow1Click(TObject*) {
  if (!PassGuards(Guards::Ready)) return;
  Memo1->Lines.Clear();
}

void TForm1::Logo11Click(TObject*) { ClearLogo(1, *Image1); }
void TForm1::Logo21Click(TObject*) { ClearLogo(2, *Image2); }
void TForm1::Logo31Click(TObject*) { ClearLogo(3, *Image3); }
void TForm1::CoinTicketFormat1Click(TObject*) { ClearPage(TicketKind::Coin); }
void TForm1::NoteTicketFormat1Click(TObject*) { ClearPage(TicketKind::Note); }
void TForm1::PayoutTicketFormat1Click(TObject*) { ClearPage(TicketKind::Payout); }

void TForm1::All1Click(TObject* Sender) {
  if (!PassGuards(Guards::Ready)) return;
  MessageWindow1Click(Sender);
  Logo11Click(Sender);
  Logo21Click(Sender);
  Logo31Click(Sender);
  CoinTicketFormat1Click(Sender);
  NoteTicketFormat1Click(Sender);
  PayoutTicketFormat1Click(Sender);
}
