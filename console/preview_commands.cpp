#include <array>

#include "console/logo.h"
#include "console/main_window.h"
#include "console/ticket_design.h"
#include "preview/preview_window.h"

namespace {

// The page's lines as the preview reads them, with the decimal places entry
// and the logo slots that every page shares.
void PreviewPage(TicketKind page) {
  std::array<PreviewLineControls, 10> lines{};
  const std::array<DesignerLine, 10> designer = DesignerPage(page);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = {designer[i].text, designer[i].kind, designer[i].size, designer[i].height};
  }
  PreviewSources sources{Form1->Edit14, {}};
  for (int slot = 1; slot <= 3; ++slot) {
    const LogoSlot logo = LogoSlotOf(slot);
    sources.logos[static_cast<std::size_t>(slot - 1)] = {&logo.path, &logo.height};
  }
  PreviewTicket(lines, sources);
}

}  // namespace

void TForm1::CoinTicket1Click(TObject*) { PreviewPage(TicketKind::Coin); }
void TForm1::NoteTicket1Click(TObject*) { PreviewPage(TicketKind::Note); }
void TForm1::PayoutTicket1Click(TObject*) { PreviewPage(TicketKind::Payout); }
