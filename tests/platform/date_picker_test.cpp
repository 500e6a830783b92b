// A date picker's keys: a date typed with the separators of its format stays
// in the picker, as do Ctrl+Left and Ctrl+Right, which step through its
// fields; only Tab and Shift+Tab leave it, each in one press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QTest>
#include <array>
#include <string>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "tests/support/qt_test.h"

namespace {

using K = ControlKind;

// The record search's two dates between an edit and a button.
constexpr std::array kDesign = {
    ControlSpec{"Edit1", K::Edit, "", 8, 8, 100, 23, ""},
    ControlSpec{"DateTimePicker1", K::DateTimePicker, "", 8, 38, 140, 23, ""},
    ControlSpec{"DateTimePicker2", K::DateTimePicker, "", 160, 38, 140, 23, ""},
    ControlSpec{"Button1", K::Button, "", 8, 70, 75, 25, "Search"},
};

class DatePickerTest : public ::testing::Test {
 protected:
  DatePickerTest() {
    Scripted() = ScriptedDialogs();
    BuildControls(form, kDesign);
    form.Find(beginning, "DateTimePicker1");
    form.Find(ending, "DateTimePicker2");
    form.Find(button, "Button1");
    button->OnClick = [this](TObject*) { ++searches; };
    ending->setDate(QDate(2026, 12, 16));
    form.SetClientSize(320, 110);
    form.Show();
    QApplication::setActiveWindow(&form);
  }

  // The picker shows its date in the locale's short format and has the
  // focus in its first field, as a click on it leaves it.
  void Choose(TDateTimePicker& picker, const char* locale, const QString& format) {
    picker.setLocale(QLocale(locale));
    picker.setDisplayFormat(format);
    picker.setDate(QDate(2026, 12, 16));
    QApplication::setActiveWindow(&form);
    button->setFocus();
    picker.setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == &picker; }));
    picker.setSelectedSection(picker.sectionAt(0));
  }

  // Each key goes to whatever has the focus, as from a keyboard.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  static void Type(const QString& text) {
    for (QChar c : text) TypeText(*QApplication::focusWidget(), QString(c));
  }

  TForm form{nullptr};
  TDateTimePicker* beginning = nullptr;
  TDateTimePicker* ending = nullptr;
  TButton* button = nullptr;
  int searches = 0;
};

// What Qt's own date edit with a drop-down calendar shows after the keys,
// typed into its first field.
QString TypedIntoQtsOwn(const char* locale, const char* format, const QString& typed) {
  QWidget window;
  QDateEdit own(&window);
  own.setCalendarPopup(true);
  own.setLocale(QLocale(locale));
  own.setDisplayFormat(format);
  own.setDate(QDate(2026, 12, 16));
  window.show();
  QApplication::setActiveWindow(&window);
  own.setFocus();
  own.setSelectedSection(own.sectionAt(0));
  for (QChar c : typed) TypeText(own, QString(c));
  return own.text();
}

// Each key does what it does in Qt's own date edit: where a field is full, Qt
// has already moved on, and a separator typed then moves on once more.
TEST_F(DatePickerTest, ADateTypedWithItsSeparatorsStaysInThePicker) {
  const struct {
    const char* locale;
    const char* format;
    const char* typed;
    QDate date;  // what the keys give, where they give a date at all
  } cases[] = {
      {"en_GB", "d MMM yyyy", "1 May 2013", QDate(2013, 5, 1)},
      {"de_DE", "dd.MM.yyyy", "1.5.2013", QDate(2013, 5, 1)},
      {"de_DE", "dd.MM.yyyy", "01.05.2013", {}},
      {"hu_HU", "yyyy. MM. dd.", "2013. 05. 01.", {}},
      {"hu_HU", "yyyy. MM. dd.", "20130501", QDate(2013, 5, 1)},
      {"ko_KR", "yyyy. M. d.", "2013. 5. 1.", {}},
      {"en_US", "M/d/yyyy", "5/1/2013", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    const QString shownByQtsOwn = TypedIntoQtsOwn(c.locale, c.format, QString::fromUtf8(c.typed));
    Choose(*beginning, c.locale, c.format);
    Type(QString::fromUtf8(c.typed));
    EXPECT_EQ(QApplication::focusWidget(), beginning);
    EXPECT_EQ(beginning->text(), shownByQtsOwn);
    if (c.date.isValid()) {
      EXPECT_EQ(beginning->date(), c.date) << beginning->text().toStdString();
    }
    EXPECT_EQ(ending->date(), QDate(2026, 12, 16));
    EXPECT_EQ(searches, 0);
  }
}

TEST_F(DatePickerTest, CtrlArrowsStepThroughTheFieldsAndTabLeavesInOnePress) {
  Choose(*beginning, "en_GB", "d MMM yyyy");
  Press(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), beginning);
  EXPECT_EQ(beginning->currentSection(), QDateTimeEdit::MonthSection);
  Press(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), beginning);
  EXPECT_EQ(beginning->currentSection(), QDateTimeEdit::DaySection);

  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), ending);
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), beginning);
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.findChild<QWidget*>("Edit1"));
  EXPECT_EQ(beginning->date(), QDate(2026, 12, 16));
}

}  // namespace
