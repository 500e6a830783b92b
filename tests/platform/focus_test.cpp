// The keyboard focus on a form: Tab and Shift+Tab go through the controls
// that take input in the order of the form's design, out of a memo as out of
// any other control, into a radio group at its selected button, and from a
// page control's tabs into the page it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <array>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "tests/support/qt_test.h"
#include "tests/support/tab_order.h"

using ::testing::ElementsAreArray;

namespace {

using K = ControlKind;

constexpr std::array kDesign = {
    ControlSpec{"Memo1", K::Memo, "", 8, 8, 200, 100, ""},
    ControlSpec{"Label1", K::Label, "", 220, 8, 0, 0, "Name"},
    ControlSpec{"Edit1", K::Edit, "", 220, 24, 100, 23, ""},
    ControlSpec{"GroupBox1", K::GroupBox, "", 8, 120, 320, 120, "Choices"},
    ControlSpec{"RadioGroup1", K::RadioGroup, "GroupBox1", 8, 20, 100, 90, ""},
    ControlSpec{"Edit2", K::Edit, "GroupBox1", 120, 20, 100, 23, ""},
    ControlSpec{"Image1", K::Image, "", 340, 8, 40, 40, ""},
    ControlSpec{"RadioGroup2", K::RadioGroup, "", 340, 60, 100, 90, ""},
    ControlSpec{"Button1", K::Button, "", 340, 160, 75, 25, "OK"},
    ControlSpec{"PageControl1", K::PageControl, "", 8, 250, 320, 100, ""},
    ControlSpec{"TabSheet1", K::TabSheet, "PageControl1", 0, 0, 0, 0, "First"},
    ControlSpec{"Edit3", K::Edit, "TabSheet1", 8, 8, 100, 23, ""},
    ControlSpec{"TabSheet2", K::TabSheet, "PageControl1", 0, 0, 0, 0, "Second"},
    ControlSpec{"Edit4", K::Edit, "TabSheet2", 8, 8, 100, 23, ""},
    ControlSpec{"CheckBox1", K::CheckBox, "TabSheet2", 120, 8, 100, 23, "Check"},
};

// The form of the design, shown and active, the focus in its memo. The
// groups get their items once all controls exist, as the programs' forms do;
// the first has its middle item selected, the second none.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    Scripted() = ScriptedDialogs();
    BuildControls(form, kDesign);
    for (const ControlSpec& row : kDesign) design.push_back({row.name, row.kind});
    form.Find(memo, "Memo1");
    form.Find(edit1, "Edit1");
    form.Find(selected, "RadioGroup1");
    form.Find(unselected, "RadioGroup2");
    for (TRadioGroup* group : {selected, unselected}) group->SetItems({"a", "b", "c"});
    selected->SetItemIndex(1);
    form.SetClientSize(460, 360);
    form.Show();
    QApplication::setActiveWindow(&form);
    memo->setFocus();
  }

  static bool FocusIn(const QWidget* control) {
    return RunUntil([control] { return QApplication::focusWidget() == control; });
  }
  // The place of the focused button in the group; -1 when none of its
  // buttons has the focus.
  static int FocusedButton(const TRadioGroup& group) {
    return static_cast<int>(
        group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).indexOf(QApplication::focusWidget()));
  }
  static void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  }

  TForm form{nullptr};
  std::vector<DesignRow> design;
  TMemo* memo = nullptr;
  TEdit* edit1 = nullptr;
  TRadioGroup* selected = nullptr;
  TRadioGroup* unselected = nullptr;
};

TEST_F(FocusTest, TabAndShiftTabGoRoundTheControlsInDesignOrder) {
  ASSERT_TRUE(FocusIn(memo));
  const std::vector<std::string> met = MetControls(form, design);
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    EXPECT_THAT(TabRound(key, design), ElementsAreArray(ExpectedRound(met, "Memo1", key))) << KeyName(key);
  }
  EXPECT_EQ(memo->toPlainText().toStdString(), "");
}

// A page control is one stop, its tabs, followed by the controls of the page
// it shows: the second page here, the first in the round above.
TEST_F(FocusTest, TabGoesFromTheTabsIntoTheShownPage) {
  form.findChild<TPageControl*>("PageControl1")->setCurrentIndex(1);
  ASSERT_TRUE(FocusIn(memo));
  const std::vector<std::string> met = MetControls(form, design);
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    EXPECT_THAT(TabRound(key, design), ElementsAreArray(ExpectedRound(met, "Memo1", key))) << KeyName(key);
  }
}

// Wherever the focus was inside the group, Shift+Tab from the next control
// comes back to the group's selected button, or its first when none is.
struct ReentryCase {
  const char* what;
  int selectedBefore;     // the item selected when Tab enters the group
  bool pressDown;         // whether Down is pressed inside it
  int selectedWhileAway;  // what the program selects once the focus has left; -2: nothing
  int enteredAgainAt;
};

void PrintTo(const ReentryCase& c, std::ostream* out) { *out << c.what; }

class RadioGroupReentryTest : public FocusTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(RadioGroupReentryTest, ShiftTabComesBackToTheSelectedButton) {
  const ReentryCase& c = GetParam();
  selected->SetItemIndex(c.selectedBefore);
  edit1->setFocus();
  ASSERT_TRUE(FocusIn(edit1));
  Press(Qt::Key_Tab);
  ASSERT_EQ(FocusedButton(*selected), std::max(c.selectedBefore, 0));
  if (c.pressDown) {
    Press(Qt::Key_Down);
    ASSERT_EQ(FocusedButton(*selected), std::max(c.selectedBefore, 0) + 1);
  }
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form.findChild<QWidget*>("Edit2"));
  if (c.selectedWhileAway != -2) selected->SetItemIndex(c.selectedWhileAway);
  Press(Qt::Key_Backtab);
  EXPECT_EQ(FocusedButton(*selected), c.enteredAgainAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioGroupReentryTest,
    ::testing::Values(ReentryCase{"DownSelectsTheNextButton", 1, true, -2, 2},
                      ReentryCase{"ProgramSelectsWhileAway", 1, false, 0, 0},
                      ReentryCase{"NoneSelectedDownMovesTheFocusOnly", -1, true, -2, 0},
                      ReentryCase{"NoneSelectedProgramSelectsWhileAway", -1, false, 2, 2},
                      ReentryCase{"ProgramSelectsNoneWhileAway", 2, false, -1, 0}),
    [](const ::testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.what); });

}  // namespace
