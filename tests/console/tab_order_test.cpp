// The main window as a keyboard user goes round it with Tab.
#include <gmock/gmock.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <string>

#include "console/ticket_design.h"
#include "tests/support/print_fixture.h"
#include "tests/support/tab_order.h"

using ::testing::ElementsAreArray;

namespace {

// The designer's page shown while Tab goes round, by its tab's caption.
class TabOrderTest : public PrintTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Shows the page as a person does, with a click on its tab.
  static void ShowPage(TPageControl& pages, const char* caption) {
    QTabBar* tabs = pages.tabBar();
    int page = 0;
    while (page < tabs->count() && tabs->tabText(page) != caption) ++page;
    ASSERT_LT(page, tabs->count()) << "no page " << caption;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_EQ(pages.currentIndex(), page);
  }
};

// The rows of the main window's design table, with those of the designer
// lines where their pages stand: right after the page control's tabs. Of a
// line only its text and its three groups take input; the glyph images take
// none.
std::vector<DesignRow> MainWindowDesign() {
  std::vector<DesignRow> rows = DesignRowsIn(ZR40_SOURCE_DIR "/console/main_window_design.cpp");
  std::vector<DesignRow> lines;
  for (const DesignerLineSpec& line : kDesignerLines) {
    lines.push_back({line.textName, ControlKind::Edit});
    for (const char* group : {line.kindName, line.sizeName, line.heightName}) {
      lines.push_back({group, ControlKind::RadioGroup});
    }
  }
  const auto pages = std::find_if(rows.begin(), rows.end(), [](const DesignRow& row) { return row.name == "PageControl2"; });
  EXPECT_NE(pages, rows.end());
  rows.insert(pages == rows.end() ? pages : pages + 1, lines.begin(), lines.end());
  return rows;
}

// From the message window, where the focus is at start, Tab and Shift+Tab go
// round the controls on the shown pages in the order of the design, each
// radio group at its selected button, and the message window takes no tab:
// from the designer's tabs into the lines of the page shown, whichever it is.
TEST_P(TabOrderTest, TabGoesRoundTheShownControlsInDesignOrder) {
  ASSERT_TRUE(RunUntil([] { return QApplication::focusWidget() == Form1->Memo1; }));
  ShowPage(*Form1->PageControl2, GetParam());
  ASSERT_EQ(QApplication::focusWidget(), Form1->Memo1);
  const std::vector<DesignRow> design = MainWindowDesign();
  const std::vector<std::string> met = MetControls(*Form1, design);
  ASSERT_FALSE(met.empty());
  EXPECT_EQ(met.front(), "Memo1");
  // Shift+Tab first, into each group from behind before its buttons have
  // had the focus.
  for (Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab}) {
    EXPECT_THAT(TabRound(key, design), ElementsAreArray(ExpectedRound(met, "Memo1", key))) << KeyName(key);
  }
  EXPECT_FALSE(Form1->Memo1->toPlainText().contains('\t'));
}

INSTANTIATE_TEST_SUITE_P(Pages, TabOrderTest, ::testing::Values("Coin", "Note", "Payout"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
