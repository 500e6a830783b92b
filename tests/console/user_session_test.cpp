// Print as a person uses it, against the printer emulator: every step goes
// through the menus, buttons, pages and boxes the person sees, found by their
// captions, and waits for what the person would wait for (a line in the
// message window, a window that shows, a box that reports). Screenshots of the
// main window and the preview land beside the test binary.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/logo.h"
#include "console/ticket_design.h"
#include "link/period_report.h"
#include "tests/support/bitmaps.h"
#include "tests/support/print_fixture.h"
#include "tests/support/spreadsheet_state.h"
#include "tests/support/workbook_reader.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

// The menu item at the end of a path of captions, from the menu bar down.
QAction* MenuItem(std::initializer_list<const char*> captions) {
  QList<QAction*> items = Form1->menuBar()->actions();
  QAction* found = nullptr;
  for (const char* caption : captions) {
    const auto at = std::find_if(items.begin(), items.end(), [&](QAction* item) { return item->text() == caption; });
    if (at == items.end()) return nullptr;
    found = *at;
    items = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>{};
  }
  return found;
}

// Chooses the menu item, as a click on it does; false when there is none.
bool ChooseMenu(std::initializer_list<const char*> captions) {
  QAction* item = MenuItem(captions);
  if (item == nullptr || item->menu() != nullptr) return false;
  item->trigger();
  return true;
}

// Clicks the one button of the main window with this caption.
bool ClickButton(const char* caption) {
  std::vector<QAbstractButton*> matches;
  for (auto* button : Form1->findChildren<QAbstractButton*>()) {
    if (button->text() == caption) matches.push_back(button);
  }
  if (matches.size() != 1) return false;
  QTest::mouseClick(matches.front(), Qt::LeftButton);
  return true;
}

// Clicks the tab with this caption on whichever page control has it, and
// gives the page it shows.
QWidget* ClickTab(const char* caption) {
  for (auto* pages : Form1->findChildren<QTabWidget*>()) {
    QTabBar* tabs = pages->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (tabs->tabText(tab) != caption) continue;
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      return pages->currentIndex() == tab ? pages->currentWidget() : nullptr;
    }
  }
  return nullptr;
}

// Clicks the radio button of a group's item.
void ClickItem(TRadioGroup& group, int item) { group.findChildren<QRadioButton*>().at(item)->click(); }

// Clicks into a text edit and types.
void TypeInto(TEdit& edit, const char* text) {
  QTest::mouseClick(&edit, Qt::LeftButton);
  QTest::keyClicks(&edit, text);
}

// The logo: a frame and diagonal stripes, 8 rows.
constexpr int kLogoRows = 8;
bool LogoDot(int x, int y) { return y == 0 || y == kLogoRows - 1 || x < 2 || x >= 382 || (x % 24) / 3 == y; }

// The rows as the printer takes them: top first, a 1 bit for each black dot.
Bytes LogoRows() {
  Bytes rows(48 * kLogoRows, 0x00);
  for (int y = 0; y < kLogoRows; ++y) {
    for (int x = 0; x < 384; ++x) {
      if (LogoDot(x, y)) rows[48 * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return rows;
}

// A coin-page line record: font code, then the text's length and bytes, or a kind code.
Bytes LineRecord(std::uint8_t fontCode, const std::string& text, std::uint8_t kindCode = 0) {
  Bytes record{fontCode, kindCode != 0 ? kindCode : static_cast<std::uint8_t>(text.size())};
  if (kindCode == 0) record.insert(record.end(), text.begin(), text.end());
  record.resize(26, 0x00);
  return record;
}

// What a person sees of each coin line: its text or its caption, and its items.
std::vector<std::string> CoinPageLook() {
  std::vector<std::string> look;
  for (const DesignerLine& line : DesignerPage(TicketKind::Coin)) {
    const std::string shown = line.text->isVisible() ? "text '" + line.text->Text() + "'" : line.caption->Caption();
    look.push_back(shown + " kind " + std::to_string(line.kind->ItemIndex()) + " size " +
                   std::to_string(line.size->ItemIndex()) + " height " + std::to_string(line.height->ItemIndex()));
  }
  return look;
}

std::string BesideTheTest(const char* name) {
  return (QCoreApplication::applicationDirPath() + "/" + name).toStdString();
}

class UserSessionTest : public PrintTest {
 protected:
  UserSessionTest() {
    ResetSpreadsheetServer();
    ReportApplication = Variant();
    std::filesystem::remove(ReportPath());
    printer.ActAsPrinter();
    printer.AnswerSymbolQuery(PrinterEmulator::SymbolSet::Extended);
    printer.WithModel([](PrinterEmulator::Model& m) {
      m.recordReport.status.reset();
      m.recordReport.decimals = 2;
      m.recordReport.days = {{1250, 500000, 30, 7}};
    });
  }
  ~UserSessionTest() override { std::filesystem::remove(ReportPath()); }

  // The workbook of the search made at SearchTime(), beside the program.
  static std::string ReportPath() { return BesideTheTest("2014-09-18_10-30-00_ZR40_Report.xls"); }
  static std::time_t SearchTime() { return LocalTimeAt(2014, 9, 18, 10, 30, 0); }

  // The lines from line `from` on, once at least `count` stand there.
  std::vector<std::string> AwaitLines(std::size_t from, std::size_t count) {
    const auto since = [&] {
      const std::vector<std::string> lines = Lines();
      return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end());
    };
    RunUntil([&] { return since().size() >= count; }, 30s);
    return since();
  }

  // Waits until the line stands in the message window.
  bool AwaitLine(const std::string& line) {
    return RunUntil([&] { return std::ranges::count(Lines(), line) > 0; }, 30s);
  }
};

TEST_F(UserSessionTest, FindsThePrinterDesignsDownloadsSavesAndSearches) {
  // COM 3, then the printer announces itself and its symbol set shows.
  auto* combo = Form1->findChild<TComboBox*>();
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->findText("COM 3"), 0);
  ChooseComboItem(*combo, combo->findText("COM 3"));
  ASSERT_TRUE(AwaitLine("COM3  open now"));
  printer.Announce();
  ASSERT_TRUE(AwaitLine("ZR-40K is online ."));
  ASSERT_TRUE(RunUntil([] { return Form1->GroupBox4->isVisible(); }));
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", "", "ZR-40K is online ."));

  std::size_t mark = Lines().size();
  ASSERT_TRUE(ChooseMenu({"Read", "Firmware  Version"}));
  EXPECT_THAT(AwaitLines(mark, 6),
              ElementsAre("Firmware version :", "     ZR40 V1.07", "", "Checksum :", "   3C5A", "   01F3"));

  // A logo for slot 1, chosen on its page.
  const std::string logoFile = directory.Path() + "/stripes.bmp";
  WriteBytes(logoFile, BitmapBytes({.height = kLogoRows, .black = LogoDot, .palette = PaletteOrder::BlackFirst}));
  QWidget* logoPage = ClickTab("Logo1");
  ASSERT_NE(logoPage, nullptr);
  Scripted().fileAnswers.push_back(logoFile);
  QTest::mouseClick(logoPage->findChild<TImage*>(), Qt::LeftButton);
  EXPECT_THAT(Scripted().messages, IsEmpty());
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().size(), QSize(384, kLogoRows));
  const QImage logoShown = Form1->Image1->grab().toImage();

  // The coin ticket: a large greeting, the logo, a thank-you.
  ASSERT_NE(ClickTab("Coin"), nullptr);
  const std::array<DesignerLine, 10> coin = DesignerPage(TicketKind::Coin);
  TypeInto(*coin[0].text, "WELCOME");
  ClickItem(*coin[0].size, 1);
  ClickItem(*coin[1].kind, 1);
  TypeInto(*coin[2].text, "THANK YOU");
  const std::vector<std::string> designed = CoinPageLook();
  EXPECT_EQ(designed[0], "text 'WELCOME' kind 0 size 1 height 0");
  EXPECT_EQ(designed[1], "Print Logo1 kind 1 size 0 height 0");
  EXPECT_FALSE(coin[1].size->isEnabled());
  EXPECT_TRUE(Form1->grab().save(QString::fromStdString(BesideTheTest("print-main-window.png"))));

  ASSERT_TRUE(ChooseMenu({"Preview", "Coin  Ticket"}));
  ASSERT_TRUE(RunUntil([] { return Form3->isVisible(); }));
  EXPECT_EQ(Form1->WindowState(), wsMinimized);
  EXPECT_THAT(Scripted().messages, IsEmpty());
  QApplication::processEvents();
  EXPECT_TRUE(Form3->grab().save(QString::fromStdString(BesideTheTest("print-preview.png"))));
  Form3->close();
  ASSERT_TRUE(RunUntil([] { return !Form3->isVisible(); }));
  EXPECT_EQ(Form1->WindowState(), wsNormal);

  // The coin format, then the logo, each until the printer confirms it.
  mark = Lines().size();
  ASSERT_TRUE(ChooseMenu({"Download", "Coin  Ticket  Format"}));
  EXPECT_THAT(AwaitLines(mark, 2), ElementsAre("Download coin format finished .", ""));
  Bytes block{0x1B, 0xFD, 0x2A, 0x00, 0x00};
  for (const Bytes& record : {LineRecord(0x02, "WELCOME"), LineRecord(0x01, "", 0x50), LineRecord(0x01, "THANK YOU")}) {
    block.insert(block.end(), record.begin(), record.end());
  }
  for (int line = 4; line <= 10; ++line) {
    const Bytes empty = LineRecord(0x01, "");
    block.insert(block.end(), empty.begin(), empty.end());
  }
  block.insert(block.end(), {0x00, 0x00, 0x00});
  EXPECT_THAT(printer.ModelSnapshot().formatBlocks, ElementsAre(ElementsAreArray(block)));

  mark = Lines().size();
  ASSERT_TRUE(ChooseMenu({"Download", "Logo  1"}));
  EXPECT_THAT(AwaitLines(mark, 3), ElementsAre("Download logo1 finished .", "", ""));
  Bytes logo{0x1D, 0xF4, 0x80, 0x01};  // 384 bytes of rows
  const Bytes rows = LogoRows();
  logo.insert(logo.end(), rows.begin(), rows.end());
  EXPECT_THAT(printer.ModelSnapshot().logos, ElementsAre(ElementsAreArray(logo)));

  // Saved, cleared, loaded back: the page and the logo as designed.
  const std::string designFile = directory.Path() + "/coin.z40";
  Scripted().fileAnswers.push_back(designFile);
  ASSERT_TRUE(ChooseMenu({"Other_Functions", "Save  Ticket  Format  As.."}));
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished."));
  ASSERT_TRUE(ChooseMenu({"Clear", "Coin  Ticket  Format"}));
  ASSERT_TRUE(ChooseMenu({"Clear", "Logo  1"}));
  EXPECT_NE(CoinPageLook(), designed);
  EXPECT_EQ(LogoSlotOf(1).path, "");
  EXPECT_NE(Form1->Image1->grab().toImage(), logoShown);
  Scripted().fileAnswers.push_back(designFile);
  ASSERT_TRUE(ChooseMenu({"Other_Functions", "Load  Ticket  Format"}));
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished.", "Load finished."));
  EXPECT_EQ(CoinPageLook(), designed);
  EXPECT_EQ(LogoSlotOf(1).path, logoFile);
  EXPECT_EQ(Form1->Image1->grab().toImage(), logoShown);

  // Today's records, which the printer asks to have exported.
  SetCurrentTime(SearchTime());
  mark = Lines().size();
  ASSERT_TRUE(ClickButton("Search && Print"));
  ASSERT_TRUE(AwaitLine("Finish outputing EXCEL file."));
  const std::string today = DateToStr(EncodeDate(2013, 5, 7));
  EXPECT_THAT(AwaitLines(mark, 9),
              ElementsAre("The begining date you selected : " + today, "The final date you selected : " + today, "",
                          "The begining date ZR-40K selected :", "     2013/5/7", "The final date ZR-40K selected :",
                          "     2013/5/7", "Finish outputing EXCEL file.", ""));
  const ReadWorkbook workbook = ReadWithFreexl(ReportPath());
  ASSERT_EQ(workbook.error, "");
  EXPECT_THAT(workbook.sheetNames, ElementsAre("PERIOD REPORT"));
  using Cell = std::pair<const std::pair<int, int>, ReadValue>;
  EXPECT_THAT(workbook.cells,
              ElementsAre(Cell{{0, 0}, "Date & Time"}, Cell{{1, 0}, Latin1ToUtf8(today)}, Cell{{2, 0}, "Coin-In"},
                          Cell{{3, 0}, 12.5}, Cell{{4, 0}, "Note-In"}, Cell{{5, 0}, 5000.0}, Cell{{6, 0}, "Payout"},
                          Cell{{7, 0}, 0.3}, Cell{{8, 0}, "Ticket-Out"}, Cell{{9, 0}, 7.0},
                          Cell{{11, 0}, "   -- Serial Number : 123456789012 --"}));
}

}  // namespace
