// The ticket-format designer on the main window: the kind of each line, the
// symbol pickers with the "Symbol" box, and the decimals check.
#include <gmock/gmock.h>

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <string>
#include <vector>

#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "tests/support/print_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using DesignerTest = PrintTest;

// What a user sees of one line.
struct LineLook {
  bool textShown;
  bool sizeEnabled;
  bool heightEnabled;
  std::string caption;
  std::string text;
  int sizeItem;
  int heightItem;
  bool operator==(const LineLook&) const = default;
};

void PrintTo(const LineLook& look, std::ostream* os) {
  *os << (look.textShown ? "text shown" : "text hidden") << (look.sizeEnabled ? ", size on" : ", size off")
      << (look.heightEnabled ? ", height on" : ", height off") << ", \"" << look.caption << "\", \"" << look.text
      << "\", items " << look.sizeItem << "/" << look.heightItem;
}

LineLook LookOf(const DesignerLine& line) {
  return {!line.text->isHidden(),     line.size->isEnabled(),     line.height->isEnabled(),
          line.caption->Caption(),    line.text->Text(),          line.size->ItemIndex(),
          line.height->ItemIndex()};
}

std::vector<LineLook> LookOfEveryLine() {
  std::vector<LineLook> looks;
  for (const TicketKind page : {TicketKind::Coin, TicketKind::Note, TicketKind::Payout}) {
    for (const DesignerLine& line : DesignerPage(page)) looks.push_back(LookOf(line));
  }
  return looks;
}

// Note line 4: Edit18, RadioGroup54, RadioGroup34, RadioGroup44, Label30.
TEST_F(DesignerTest, EachKindShowsAndEnablesItsControls) {
  struct Case {
    int item;
    bool textShown, sizeEnabled, heightEnabled;
    const char* caption;
  };
  const Case cases[] = {
      {1, false, false, true, "Print Logo1"}, {2, false, false, true, "Print Logo2"},
      {3, false, false, true, "Print Logo3"}, {4, false, true, true, "Print Data"},
      {5, false, false, false, "Not used"},   {6, false, true, true, "Security"},
      // Back to text: the edit covers the label, which keeps its caption.
      {0, true, true, true, "Security"},
  };
  Form1->Edit18->SetText("kept");
  Form1->RadioGroup34->SetItemIndex(2);
  Form1->RadioGroup44->SetItemIndex(1);
  for (const Case& c : cases) {
    Form1->RadioGroup54->SetItemIndex(c.item);
    const LineLook expected{c.textShown, c.sizeEnabled, c.heightEnabled, c.caption, "kept", 2, 1};
    EXPECT_EQ(LookOf(DesignerPage(TicketKind::Note)[3]), expected) << "item " << c.item;
  }
}

TEST_F(DesignerTest, AKindGroupWithNoItemChangesNothing) {
  Form1->RadioGroup54->SetItemIndex(2);
  const LineLook before = LookOf(DesignerPage(TicketKind::Note)[3]);
  Form1->RadioGroup54->SetItemIndex(-1);
  EXPECT_EQ(Form1->RadioGroup54->ItemIndex(), -1);
  EXPECT_EQ(LookOf(DesignerPage(TicketKind::Note)[3]), before);
}

// Every one of the thirty kind groups acts on its own line and no other.
TEST_F(DesignerTest, AKindChangeTouchesOnlyItsOwnLine) {
  std::vector<LineLook> expected = LookOfEveryLine();
  Form1->RadioGroup91->SetItemIndex(7);
  Form1->RadioGroup92->SetItemIndex(5);
  for (std::size_t i = 0; i < kDesignerLines.size(); ++i) {
    const DesignerLineSpec& line = kDesignerLines[i];
    SCOPED_TRACE(line.kindName);
    (Form1->*line.kind)->SetItemIndex(static_cast<int>(LineKind::NotUsed));
    expected[i] = {false, false, false, "Not used", "", 0, 0};
    EXPECT_EQ(LookOfEveryLine(), expected);
    EXPECT_EQ(Form1->RadioGroup91->ItemIndex(), 7);
    EXPECT_EQ(Form1->RadioGroup92->ItemIndex(), 5);
    (Form1->*line.kind)->SetItemIndex(static_cast<int>(LineKind::Text));
    expected[i] = {true, true, true, "Not used", "", 0, 0};
    EXPECT_EQ(LookOfEveryLine(), expected);
  }
}

TEST_F(DesignerTest, ALineTextTakes24TypedCharacters) {
  QTest::keyClicks(Form1->Edit34, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(Form1->Edit34->Text(), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

// A click in a picker selects its item alone; the pickers' handler applies
// coin line 1's kind again, whatever that kind is.
TEST_F(DesignerTest, ChoosingASymbolChangesOnlyThatPicker) {
  SymbolSetKnown(true);
  Form1->RadioGroup20->SetItemIndex(static_cast<int>(LineKind::Logo1));
  const std::vector<LineLook> before = LookOfEveryLine();
  // Out of step with its kind, so that the handler shows.
  Form1->Edit1->show();
  Form1->RadioGroup91->findChildren<QAbstractButton*>()[19]->click();
  EXPECT_EQ(Form1->RadioGroup91->ItemIndex(), 19);
  EXPECT_EQ(Form1->RadioGroup92->ItemIndex(), 0);
  EXPECT_EQ(LookOfEveryLine(), before);

  SymbolSetKnown(false);
  Form1->Edit1->show();
  Form1->RadioGroup92->findChildren<QAbstractButton*>()[3]->click();
  EXPECT_EQ(Form1->RadioGroup92->ItemIndex(), 3);
  EXPECT_EQ(Form1->RadioGroup91->ItemIndex(), 19);
  EXPECT_EQ(LookOfEveryLine(), before);
}

TEST_F(DesignerTest, SymbolActsOnTheEighteenSymbolPickerUntilTheTwentySymbolOneWasShown) {
  // Before the symbol set is known the user cannot click "Symbol", but a
  // change the program makes still runs its handler.
  ASSERT_FALSE(Form1->CheckBox4->isEnabled());
  Form1->RadioGroup92->SetItemIndex(4);
  Form1->CheckBox4->SetChecked(false);
  EXPECT_FALSE(Form1->RadioGroup92->isEnabled());
  EXPECT_TRUE(Form1->RadioGroup91->isEnabled());
  EXPECT_EQ(Form1->RadioGroup92->ItemIndex(), 4);

  // A picker that is shown keeps the enabled state it had.
  SymbolSetKnown(true);
  EXPECT_TRUE(Form1->RadioGroup91->isEnabled());
  EXPECT_FALSE(Form1->CheckBox4->Checked());

  Form1->CheckBox4->SetChecked(true);
  Form1->RadioGroup91->SetItemIndex(6);
  Form1->CheckBox4->SetChecked(false);
  EXPECT_FALSE(Form1->RadioGroup91->isEnabled());
  Form1->CheckBox4->SetChecked(true);
  EXPECT_TRUE(Form1->RadioGroup91->isEnabled());
  EXPECT_EQ(Form1->RadioGroup91->ItemIndex(), 6);
  EXPECT_FALSE(Form1->RadioGroup92->isEnabled()) << "untouched since the 20-symbol picker was shown";

  // A later detection that shows the 18-symbol picker changes nothing of it.
  SymbolSetKnown(false);
  Form1->CheckBox4->SetChecked(false);
  EXPECT_FALSE(Form1->RadioGroup91->isEnabled());
  EXPECT_FALSE(Form1->RadioGroup92->isEnabled());
  Form1->CheckBox4->SetChecked(true);
  EXPECT_TRUE(Form1->RadioGroup91->isEnabled());
  EXPECT_FALSE(Form1->RadioGroup92->isEnabled());
}

TEST_F(DesignerTest, TheDecimalPlacesAreCheckedAndKept) {
  struct Case {
    const char* text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"", {}}, {"0", {}}, {"3", {}},
      {"4", {"The floating-point too large (0~3)."}},
      {"9", {"The floating-point too large (0~3)."}},
      {"-1", {"The floating-point too large (0~3)."}},
      {"12", {"The floating-point too large (0~3)."}},
  };
  for (const Case& c : cases) {
    Scripted().messages.clear();
    Form1->Edit14->SetText("1");
    Form1->Edit14->SetText(c.text);
    EXPECT_EQ(Scripted().messages, c.messages) << c.text;
    EXPECT_EQ(Form1->Edit14->Text(), c.text);
  }
  // Written by the program, the conversion error goes back to the writer; typed
  // by the user, the application object shows it.
  EXPECT_THROW(Form1->Edit14->SetText("x"), EConvertError);
  Form1->Edit14->SetText("");
  Scripted().messages.clear();
  QTest::keyClicks(Form1->Edit14, "a");
  EXPECT_THAT(Scripted().messages, ElementsAre("'a' is not a valid integer value"));
  EXPECT_EQ(Form1->Edit14->Text(), "a");
  Scripted().messages.clear();
  Form1->Edit14->SetText("");
  QTest::keyClicks(Form1->Edit14, "7");
  EXPECT_THAT(Scripted().messages, ElementsAre("The floating-point too large (0~3)."));
}

// Every radio button of every group, on every page, shows its whole
// indicator inside its own place and inside the group's designed size.
TEST_F(DesignerTest, EveryRadioIndicatorShowsWhole) {
  const auto groups = Form1->findChildren<TRadioGroup*>();
  ASSERT_GE(groups.size(), 92);
  for (const TRadioGroup* group : groups) {
    SCOPED_TRACE(group->objectName().toStdString());
    std::vector<QRect> indicators;
    for (const QRadioButton* button : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      QStyleOptionButton option;
      option.initFrom(button);
      const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
      EXPECT_TRUE(button->rect().contains(indicator)) << indicator.right() << " beyond " << button->width();
      indicators.push_back(indicator.translated(button->pos()));
      EXPECT_TRUE(group->rect().contains(indicators.back()));
    }
    for (std::size_t i = 1; i < indicators.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(indicators[i].intersects(indicators[j])) << i << " " << j;
    }
  }
}

}  // namespace
