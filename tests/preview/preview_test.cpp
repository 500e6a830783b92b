// Preview > Coin/Note/Payout Ticket on the main program: the rows drawn into
// the preview window, the panel fitted to them, and the main window's state
// around the preview.
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/ticket_design.h"
#include "preview/preview_window.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int kText = 0, kLogo1 = 1, kLogo2 = 2, kData = 4, kNotUsed = 5, kSecurity = 6;

// A row as the user sees it: its place and whether it shows.
struct RowLook {
  bool shown;
  int top, height;
  bool operator==(const RowLook&) const = default;
};

void PrintTo(const RowLook& look, std::ostream* os) {
  *os << (look.shown ? "shown" : "hidden") << " at " << look.top << ", " << look.height << " high";
}

TImage* Row(int line) { return Form3->findChild<TImage*>(("Image" + std::to_string(line)).c_str()); }

std::vector<RowLook> Rows() {
  std::vector<RowLook> looks;
  for (int line = 1; line <= 10; ++line) {
    const TImage* row = Row(line);
    looks.push_back({!row->isHidden(), row->y(), row->height()});
  }
  return looks;
}

// What a row shows on screen, as its pixels.
QImage Shown(TImage& row) { return row.grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// The leftmost column with a dark pixel, -1 for none.
int FirstDarkColumn(const QImage& image) {
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (IsDark(image.pixel(x, y))) return x;
    }
  }
  return -1;
}

// A logo of `rows` rows, black in its left half, as slot `slot`'s logo.
std::string PutLogoIn(const std::string& folder, int slot, int rows) {
  const std::string path = folder + "/logo" + std::to_string(slot) + ".bmp";
  WriteBytes(path, BitmapBytes({.height = rows, .black = [](int x, int) { return x < 192; }}));
  LogoSlotOf(slot).path = path;
  LogoSlotOf(slot).height = rows;
  return path;
}

// A text drawn at `left`: its first glyph's ink begins within two pixels of
// it, the glyph's own side bearing.
::testing::Matcher<int> StartsAt(int left) { return ::testing::AllOf(::testing::Ge(left), ::testing::Le(left + 2)); }

class PreviewTest : public ReadyPrinterTest {
 protected:
  PreviewTest() {
    SavedWindowState = 0;
    Form1->Edit14->SetText("0");
    for (int line = 1; line <= 10; ++line) SetLine(TicketKind::Coin, line, kNotUsed);
    Scripted().messages.clear();
  }

  static void SetLine(TicketKind page, int line, int kind, const std::string& text = "", int sizeItem = 0,
                      int heightItem = 0) {
    const DesignerLine controls = DesignerPage(page)[static_cast<std::size_t>(line - 1)];
    controls.kind->SetItemIndex(kind);
    controls.text->SetText(text);
    controls.size->SetItemIndex(sizeItem);
    controls.height->SetItemIndex(heightItem);
  }

  std::string PutLogo(int slot, int rows) { return PutLogoIn(directory.Path(), slot, rows); }
};

// A logo at half its height, a text at size 3 and a Data line at size 1.
TEST_F(PreviewTest, PlacesEachRowBelowTheOneBefore) {
  PutLogo(1, 120);
  SetLine(TicketKind::Coin, 1, kLogo1, "", 0, 0);
  SetLine(TicketKind::Coin, 2, kText, "ABCDEF", 2);
  SetLine(TicketKind::Coin, 3, kData, "", 0);
  Form1->Edit14->SetText("2");
  Choose("CoinTicket1");

  std::vector<RowLook> expected(10, RowLook{false, 0, 0});
  expected[0] = {true, 10, 60};
  expected[1] = {true, 70, 25};
  expected[2] = {true, 95, 25};
  const std::vector<RowLook> rows = Rows();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]);
  for (int i = 3; i < 10; ++i) EXPECT_FALSE(rows[static_cast<std::size_t>(i)].shown) << "row " << i + 1;
  for (int line = 1; line <= 3; ++line) {
    EXPECT_EQ(Row(line)->x(), 10);
    EXPECT_EQ(Row(line)->width(), 220);
  }
  EXPECT_TRUE(Row(1)->Stretch());
  EXPECT_FALSE(Row(2)->Stretch());
  EXPECT_EQ(Form3->Panel1->height(), 140);
  EXPECT_THAT(FirstDarkColumn(Shown(*Row(2))), StartsAt(73)) << "six characters in 14 points";
  EXPECT_THAT(FirstDarkColumn(Shown(*Row(3))), StartsAt(88)) << "X.XX in 8 points";
  EXPECT_EQ(Form1->WindowState(), wsMinimized);
  EXPECT_TRUE(Form3->Visible());
  EXPECT_THAT(Scripted().messages, IsEmpty());
}

// Lines 3 and 7 want logo 2, which is not chosen; the rows after each take
// its place.
TEST_F(PreviewTest, AMissingLogoIsToldAndItsLineSkipped) {
  for (int line = 1; line <= 10; ++line) SetLine(TicketKind::Coin, line, kText, "T");
  SetLine(TicketKind::Coin, 3, kLogo2);
  SetLine(TicketKind::Coin, 7, kLogo2);
  LogoSlotOf(2).path = "";
  Choose("CoinTicket1");
  EXPECT_THAT(Scripted().messages,
              ElementsAre("Can't find logo2, please Check it.", "Can't find logo2, please Check it."));
  const std::vector<RowLook> rows = Rows();
  EXPECT_FALSE(rows[2].shown);
  EXPECT_FALSE(rows[6].shown);
  EXPECT_EQ(rows[3], (RowLook{true, 60, 25})) << "line 4 where line 3 would have been";
  EXPECT_EQ(rows[9], (RowLook{true, 185, 25}));
  EXPECT_EQ(Form3->Panel1->height(), 230);
  EXPECT_TRUE(Form3->Visible());
}

TEST_F(PreviewTest, FitsThePanelToTheRows) {
  struct Case {
    int kind;
    int heightItem;
    int panelHeight;
  };
  PutLogo(2, 101);
  const Case cases[] = {
      {kNotUsed, 0, 30},           // nothing placed
      {kText, 0, 280},             // ten rows of 25
      {kSecurity, 0, 280},         // drawn as Data
      {kLogo2, 0, 10 + 500 + 20},  // 101 / 2 = 50
      {kLogo2, 1, 10 + 1010 + 20},
  };
  for (const Case& c : cases) {
    for (int line = 1; line <= 10; ++line) SetLine(TicketKind::Note, line, c.kind, "", 0, c.heightItem);
    Choose("NoteTicket1");
    EXPECT_EQ(Form3->Panel1->height(), c.panelHeight) << "kind " << c.kind << ", height item " << c.heightItem;
    EXPECT_EQ(Form1->WindowState(), wsMinimized);
    EXPECT_TRUE(Form3->Visible());
  }
}

// A row that showed a logo and now shows text shows no trace of the logo.
TEST_F(PreviewTest, ATextRowOverAnEarlierLogoShowsOnlyItsText) {
  PutLogo(1, 120);
  SetLine(TicketKind::Payout, 1, kLogo1, "", 0, 1);
  Choose("PayoutTicket1");
  ASSERT_EQ(FirstDarkColumn(Shown(*Row(1))), 0) << "the logo's black half";
  SetLine(TicketKind::Payout, 1, kText, "");
  Choose("PayoutTicket1");
  EXPECT_EQ(Row(1)->height(), 25);
  EXPECT_EQ(FirstDarkColumn(Shown(*Row(1))), -1);
  SetLine(TicketKind::Payout, 1, kText, "W", 0);
  Choose("PayoutTicket1");
  EXPECT_THAT(FirstDarkColumn(Shown(*Row(1))), StartsAt(97)) << "one character in 8 points";
}

TEST_F(PreviewTest, CentresThePanelOnTheWindowsWidth) {
  struct Case {
    int windowWidth;
    int panelLeft;
  };
  const Case cases[] = {{264, 12}, {1032, 396}, {1033, 396}, {200, -20}};
  for (const Case& c : cases) {
    Form3->Hide();
    Form3->SetWindowState(wsNormal);
    Form3->SetDesignBounds(504, 92, c.windowWidth, 467);
    Choose("CoinTicket1");
    EXPECT_EQ(Form3->Panel1->x(), c.panelLeft) << "window " << c.windowWidth;
  }
}

TEST_F(PreviewTest, ClosingThePreviewGivesTheMainWindowItsStateBack) {
  struct Case {
    TWindowState before;
    int saved;
  };
  for (const Case c : {Case{wsMaximized, 0}, Case{wsNormal, 2}}) {
    Form1->SetWindowState(c.before);
    Choose("CoinTicket1");
    EXPECT_EQ(SavedWindowState, c.saved);
    EXPECT_EQ(Form1->WindowState(), wsMinimized);
    ASSERT_TRUE(Form3->close());
    EXPECT_EQ(Form1->WindowState(), c.before);
    EXPECT_FALSE(Form3->Visible());
  }
}

TEST_F(PreviewTest, BeforeThePrinterIsReadyNothingChanges) {
  PrinterReady = 0;
  SavedWindowState = 2;
  Form1->SetWindowState(wsMaximized);
  const QRect panel = Form3->Panel1->geometry();
  for (const char* item : {"CoinTicket1", "NoteTicket1", "PayoutTicket1"}) Choose(item);
  EXPECT_EQ(SavedWindowState, 2);
  EXPECT_EQ(Form1->WindowState(), wsMaximized);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(Form3->Panel1->geometry(), panel);
  for (const RowLook& row : Rows()) EXPECT_FALSE(row.shown);
  EXPECT_THAT(Scripted().messages, IsEmpty());
}

// The error ends the command at its line: the rows before it drawn, the panel
// and both windows as they were.
TEST_F(PreviewTest, AnErrorWhileDrawingEndsTheCommandAtItsLine) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& folder)> arrange;  // gives the expected message
  };
  const Case cases[] = {
      {"logo file gone",
       [](const std::string& folder) {
         const std::string path = PutLogoIn(folder, 1, 20);
         std::filesystem::remove(path);
         SetLine(TicketKind::Coin, 2, kLogo1);
         return "Cannot open file " + path;
       }},
      {"decimals no number",
       [](const std::string&) {
         Form1->Edit14->SetText("");
         SetLine(TicketKind::Coin, 2, kData);
         return std::string("'' is not a valid integer value");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form3->Hide();
    Form1->SetWindowState(wsNormal);
    for (int line = 1; line <= 10; ++line) SetLine(TicketKind::Coin, line, kNotUsed);
    SetLine(TicketKind::Coin, 1, kText, "FIRST");
    const std::string message = c.arrange(directory.Path());
    const QRect panel = Form3->Panel1->geometry();
    Scripted().messages.clear();
    Choose("CoinTicket1");
    EXPECT_THAT(Scripted().messages, ElementsAre(message));
    EXPECT_EQ(Rows()[0], (RowLook{true, 10, 25}));
    for (const RowLook& row : Rows()) EXPECT_TRUE(row.shown);
    EXPECT_EQ(Form3->Panel1->geometry(), panel);
    EXPECT_EQ(Form1->WindowState(), wsNormal);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(SavedWindowState, 2);
  }
}

// The preview as the user sees it: the logo stretched into its 220-pixel
// row, the text where its row places it.
TEST_F(PreviewTest, TheShownPreviewHoldsTheStretchedLogoAndTheText) {
  PutLogo(1, 40);
  SetLine(TicketKind::Coin, 1, kLogo1, "", 0, 1);
  SetLine(TicketKind::Coin, 2, kText, "THANK YOU", 1);
  Choose("CoinTicket1");
  QApplication::processEvents();
  const QImage window = Form3->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint panel = Form3->Panel1->mapTo(Form3, QPoint(0, 0));
  const QPoint logo = panel + QPoint(10, 10);
  for (int y : {0, 20, 39}) {
    EXPECT_TRUE(IsDark(window.pixel(logo + QPoint(0, y)))) << y;
    EXPECT_TRUE(IsDark(window.pixel(logo + QPoint(108, y)))) << "the black half ends at 110: " << y;
    EXPECT_FALSE(IsDark(window.pixel(logo + QPoint(112, y)))) << y;
    EXPECT_FALSE(IsDark(window.pixel(logo + QPoint(219, y)))) << y;
  }
  EXPECT_FALSE(IsDark(window.pixel(logo + QPoint(0, 40)))) << "the logo row is 40 high";
  const QImage text = window.copy(QRect(panel + QPoint(10, 50), QSize(220, 25)));
  EXPECT_THAT(FirstDarkColumn(text), StartsAt(68)) << "nine characters in 10 points";
}

}  // namespace
