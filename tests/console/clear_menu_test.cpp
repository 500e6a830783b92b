// The Clear menu: the message window, a logo slot, a designer page, or all of
// them, once the printer has been found.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "console/logo.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The object names of the Clear menu's eight items, walked in this order by the test that runs
// before the printer is ready.
const char* const kClearItems[] = {"MessageWindow1",    "Logo11",            "Logo21",
                                   "Logo31",            "CoinTicketFormat1", "NoteTicketFormat1",
                                   "PayoutTicketFormat1", "All1"};

// Indexed by TicketKind cast to int to name the parameterized cases; like the other kind-indexed
// arrays here, it relies on Coin, Note and Payout being 0, 1 and 2.
const char* const kPageNames[] = {"Coin", "Note", "Payout"};

// Any slot other than 1 or 2 gives Image3.
TImage* PictureOf(int slot) { return slot == 1 ? Form1->Image1 : slot == 2 ? Form1->Image2 : Form1->Image3; }

// A white image of the same size and format, so that comparing a picture with it tells whether
// that picture is blank.
QImage White(const QImage& like) {
  QImage white(like.size(), like.format());
  white.fill(Qt::white);
  return white;
}

// What a designer line shows and holds.
std::string LineState(const DesignerLine& line) {
  // An empty caption leaves two spaces between the quoted text and "size", as the page test's
  // expected lines show.
  return (line.text->isHidden() ? "hidden \"" : "shown \"") + line.text->Text() + "\" " + line.caption->Caption() +
         (line.size->isEnabled() ? " size on " : " size off ") + std::to_string(line.size->ItemIndex()) +
         (line.height->isEnabled() ? " height on " : " height off ") + std::to_string(line.height->ItemIndex()) +
         " kind " + std::to_string(line.kind->ItemIndex());
}

// One string per line, in the page's order.
std::vector<std::string> PageState(TicketKind kind) {
  std::vector<std::string> state;
  for (const DesignerLine& line : DesignerPage(kind)) state.push_back(LineState(line));
  return state;
}

// What the Clear menu leaves alone, whatever it clears.
std::vector<std::string> Untouched() {
  // Booleans go in as "0" or "1"; each picker adds its item index and enabled state as one string,
  // so item 7 enabled gives "71".
  std::vector<std::string> state;
  for (TEdit* edit : {Form1->Edit11, Form1->Edit12, Form1->Edit13, Form1->Edit14}) state.push_back(edit->Text());
  for (TCheckBox* box : {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3, Form1->CheckBox4, Form1->CheckBox5}) {
    state.push_back(std::to_string(box->Checked()));
  }
  for (TRadioGroup* picker : {Form1->RadioGroup91, Form1->RadioGroup92}) {
    state.push_back(std::to_string(picker->ItemIndex()) + std::to_string(picker->isEnabled()));
  }
  for (int slot : {1, 2, 3}) state.push_back(std::to_string(LogoSlotOf(slot).height));
  state.push_back(std::to_string(Form1->PageControl2->currentIndex()));
  state.push_back(std::to_string(PrinterBusy) + std::to_string(PendingReadFirmwareVersion));
  return state;
}

// Every page gets texts, kinds, sizes and heights that Clear resets: line 3
// a Logo2 line, line 5 not used.
void FillPages() {
  // Line n gets the text "line n", counting from 1, with size item 2 and height item 1, so that a
  // reset to 0 shows on each line.
  for (const TicketKind kind : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
    const auto page = DesignerPage(kind);
    for (std::size_t n = 0; n < page.size(); ++n) {
      page[n].text->SetText("line " + std::to_string(n + 1));
      page[n].size->SetItemIndex(2);
      page[n].height->SetItemIndex(1);
    }
    page[2].kind->SetItemIndex(static_cast<int>(LineKind::Logo2));
    page[4].kind->SetItemIndex(static_cast<int>(LineKind::NotUsed));
  }
}

class ClearMenuTest : public ReadyPrinterTest {
 protected:
  ClearMenuTest() {
    // Slot s gets a bitmap 3 + s rows high with its eight leftmost columns black. Each path is
    // queued as a file answer before the three picture clicks, and the heights 4, 5 and 6 are the
    // values the slot test checks survive a clear.
    for (int slot : {1, 2, 3}) {
      const std::string path = directory.Path() + "/logo" + std::to_string(slot) + ".bmp";
      WriteBytes(path, BitmapBytes({.height = 3 + slot, .black = [](int x, int) { return x < 8; }}));
      Scripted().fileAnswers.push_back(path);
    }
    Form1->Image1Click(nullptr);
    Form1->Image2Click(nullptr);
    Form1->Image3Click(nullptr);
    FillPages();
    // Leaves two message lines for the clears to remove.
    Form1->Memo1->Lines.Add("a line");
    Form1->Memo1->Lines.Add("");
  }
};

// PrintTest, not ReadyPrinterTest, so the printer has not been found: every item must leave the
// message lines, the pages, LogoPath1 and Image1's prompt as they were.
TEST_F(PrintTest, BeforeThePrinterIsReadyNoItemChangesAnything) {
  Form1->Memo1->Lines.Add("a line");
  LogoPath1 = "logo.bmp";
  FillPages();
  const auto state = [] {
    std::vector<std::string> all = MemoLines(*Form1->Memo1);
    for (const TicketKind kind : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
      for (const std::string& line : PageState(kind)) all.push_back(line);
    }
    all.push_back(LogoPath1);
    return all;
  };
  const std::vector<std::string> before = state();
  const QImage prompt = Form1->Image1->Picture().Bitmap();
  for (const char* item : kClearItems) {
    Form1->findChild<TMenuItem*>(item)->trigger();
    EXPECT_EQ(state(), before) << item;
    EXPECT_EQ(Form1->Image1->Picture().Bitmap(), prompt) << item;
  }
}

TEST_F(ClearMenuTest, TheMessageWindowIsEmptiedAndALaterTimeOutLineIsNotWritten) {
  // The pending reply wait gives the Timer2Timer call below a time-out to report after the clear.
  BeginReplyWait(PendingReadFirmwareVersion);
  Choose("MessageWindow1");
  EXPECT_THAT(Lines(), IsEmpty());
  Timer2Timer(nullptr);
  EXPECT_THAT(Lines(), IsEmpty()) << "the time-out line lay below the cleared lines";
}

// The path goes, the height stays, and the picture turns white at its size,
// without the prompt of the start.
TEST_F(ClearMenuTest, ALogoSlotIsEmptiedAndItsPictureBlanked) {
  const char* const items[] = {"Logo11", "Logo21", "Logo31"};
  for (int slot : {1, 2, 3}) {
    SCOPED_TRACE(slot);
    const QImage before = PictureOf(slot)->Picture().Bitmap();
    Choose(items[slot - 1]);
    EXPECT_EQ(LogoSlotOf(slot).path, "");
    // The height is the one the fixture loaded, so slot 2 keeps 5.
    EXPECT_EQ(LogoSlotOf(slot).height, 3 + slot);
    const QImage after = PictureOf(slot)->Picture().Bitmap();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after, White(after));
    // Earlier slots were cleared by earlier passes, and later ones must still hold their paths.
    for (int other = slot + 1; other <= 3; ++other) EXPECT_NE(LogoSlotOf(other).path, "") << other;
  }
}

TEST_F(ReadyPrinterTest, ClearingAPictureThatShowsThePromptLeavesItWhite) {
  const QImage& picture = Form1->Image2->Picture().Bitmap();
  ASSERT_NE(picture, White(picture));
  Choose("Logo21");
  // The blank keeps the prompt's size of 340 by 300.
  EXPECT_EQ(picture.size(), QSize(340, 300));
  EXPECT_EQ(picture, White(picture));
}

class ClearPageTest : public ClearMenuTest, public ::testing::WithParamInterface<TicketKind> {};

// Every line becomes an empty text line of size 1 and height 1; the lines of
// another kind show their edits again with both groups enabled, their labels
// keeping their captions under them. Each kind handler runs once its line's
// text, size and height are reset.
TEST_P(ClearPageTest, EveryLineBecomesAnEmptyTextLine) {
  const TicketKind kind = GetParam();
  const char* const items[] = {"CoinTicketFormat1", "NoteTicketFormat1", "PayoutTicketFormat1"};
  const auto page = DesignerPage(kind);
  std::vector<std::string> seenByKindHandlers;
  for (const std::size_t n : {2u, 4u}) {
    page[n].kind->OnClick = [&, handler = page[n].kind->OnClick, line = page[n]](TObject* sender) {
      seenByKindHandlers.push_back(LineState(line) + ", last line \"" + page[9].text->Text() + "\"");
      handler(sender);
    };
  }
  std::vector<std::vector<std::string>> others;
  for (const TicketKind other : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
    // An empty placeholder stands at the cleared kind's index, so that the comparison below can
    // index others by kind.
    others.push_back(other == kind ? std::vector<std::string>{} : PageState(other));
  }
  const std::vector<std::string> untouched = Untouched();
  const std::vector<std::string> lines = Lines();

  Choose(items[static_cast<int>(kind)]);

  // Ten lines, each with its text shown and empty, both groups enabled at item 0, and kind 0; the
  // empty caption gives the double space.
  std::vector<std::string> expected(10, "shown \"\"  size on 0 height on 0 kind 0");
  expected[2] = "shown \"\" Print Logo2 size on 0 height on 0 kind 0";
  expected[4] = "shown \"\" Not used size on 0 height on 0 kind 0";
  EXPECT_EQ(PageState(kind), expected);
  EXPECT_THAT(seenByKindHandlers,
              ElementsAre("hidden \"\" Print Logo2 size off 0 height on 0 kind 0, last line \"\"",
                          "hidden \"\" Not used size off 0 height off 0 kind 0, last line \"\""));
  for (const TicketKind other : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
    if (other != kind) {
      EXPECT_EQ(PageState(other), others[static_cast<int>(other)]);
    }
  }
  EXPECT_EQ(Untouched(), untouched);
  EXPECT_EQ(Lines(), lines);
  // Clearing a page leaves the logo paths in place.
  for (int slot : {1, 2, 3}) EXPECT_NE(LogoSlotOf(slot).path, "");
}

// Names each case Coin, Note or Payout.
INSTANTIATE_TEST_SUITE_P(Pages, ClearPageTest,
                         ::testing::Values(TicketKind::Coin, TicketKind::Note, TicketKind::Payout),
                         [](const auto& info) { return std::string(kPageNames[static_cast<int>(info.param)]); });

// The message window, the logos, then the pages from coin to payout, also
// while a command is under way; nothing else changes.
TEST_F(ClearMenuTest, AllClearsEverythingInItsOrder) {
  // A command is under way while All runs.
  BeginReplyWait(PendingReadFirmwareVersion);
  std::vector<std::string> order;
  // Wraps a kind group's handler. When it runs, the wrapper records the number of message lines,
  // the three logo paths joined, and the items of RadioGroup53 and RadioGroup83.
  const auto watch = [&](TRadioGroup* kindGroup, const char* page) {
    kindGroup->OnClick = [&, page, handler = kindGroup->OnClick](TObject* sender) {
      order.push_back(std::string(page) + " lines " + std::to_string(Lines().size()) + " logos " + LogoPath1 +
                      LogoPath2 + LogoPath3 + " next page kind " +
                      std::to_string(Form1->RadioGroup53->ItemIndex()) + std::to_string(Form1->RadioGroup83->ItemIndex()));
      handler(sender);
    };
  };
  watch(Form1->RadioGroup23, "coin");
  watch(Form1->RadioGroup53, "note");
  watch(Form1->RadioGroup83, "payout");
  const std::vector<std::string> untouched = Untouched();

  Choose("All1");

  // The messages and logos are already empty before coin's handler runs, and the empty paths give
  // two spaces. RadioGroup53 still reads 2 until note's page is cleared, and RadioGroup83 until
  // payout's.
  EXPECT_THAT(order, ElementsAre("coin lines 0 logos  next page kind 22", "note lines 0 logos  next page kind 02",
                                 "payout lines 0 logos  next page kind 00"));
  EXPECT_THAT(Lines(), IsEmpty());
  for (const TicketKind kind : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
    for (const DesignerLine& line : DesignerPage(kind)) {
      // The first nine characters show the text as shown and empty; the caption is not compared.
      EXPECT_EQ(LineState(line).substr(0, 9), "shown \"\" ");
      EXPECT_EQ(line.kind->ItemIndex(), 0);
    }
  }
  for (int slot : {1, 2, 3}) {
    EXPECT_EQ(LogoSlotOf(slot).path, "");
    EXPECT_EQ(PictureOf(slot)->Picture().Bitmap(), White(PictureOf(slot)->Picture().Bitmap()));
  }
  EXPECT_EQ(Untouched(), untouched);
}

}  // namespace
