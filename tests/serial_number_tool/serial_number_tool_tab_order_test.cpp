// The serial-number tool's window as a keyboard user goes round it with Tab.
#include <gmock/gmock.h>

#include <QApplication>

#include "tests/serial_number_tool/tool_fixture.h"
#include "tests/support/tab_order.h"

using ::testing::ElementsAreArray;

namespace {

using ToolTabOrderTest = ToolTest;

// The focus starts in the first control that takes input; Tab and Shift+Tab
// go round the shown ones in the order of the design (the log is hidden).
TEST_F(ToolTabOrderTest, TabGoesRoundTheShownControlsInDesignOrder) {
  const std::vector<DesignRow> design = DesignRowsIn(ZR40_SOURCE_DIR "/serial_number_tool/serial_number_tool.cpp");
  const std::vector<std::string> met = MetControls(*Form1, design);
  ASSERT_FALSE(met.empty());
  ASSERT_TRUE(RunUntil([] { return QApplication::focusWidget() != nullptr; }));
  const std::string start = FocusedControl(design);
  EXPECT_EQ(start, met.front());
  for (Qt::Key key : {Qt::Key_Backtab, Qt::Key_Tab}) {
    EXPECT_THAT(TabRound(key, design), ElementsAreArray(ExpectedRound(met, start, key))) << KeyName(key);
  }
}

}  // namespace
