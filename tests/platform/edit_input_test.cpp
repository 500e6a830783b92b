// What an edit takes of what the user inserts, taken where it is inserted:
// one line of printable Latin-1, cut to the room beside the text that stays,
// by every way of inserting, with Qt's own undo and redo still whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <string>

#include "platform/vcl/controls.h"
#include "tests/support/qt_test.h"

namespace {

enum class By { Pasting, Typing, KeyText, Composing, Dropping, MenuPaste, ShiftInsert };

const char* Name(By by) {
  switch (by) {
    case By::Pasting: return "Ctrl+V";
    case By::Typing: return "typing, a key a character";
    case By::KeyText: return "one key with the whole text";
    case By::Composing: return "an input method's commit";
    case By::Dropping: return "a drop at the end";
    case By::MenuPaste: return "the context menu's Paste";
    case By::ShiftInsert: return "Shift+Insert";
  }
  return "";
}

// An edit of a 24-character line as the designer's, shown and focused.
class EditInputTest : public ::testing::Test {
 protected:
  EditInputTest() {
    Scripted() = ScriptedDialogs();
    edit.SetMaxLength(24);
    parent.resize(400, 60);
    edit.setGeometry(5, 5, 390, 25);
    parent.show();
    QApplication::setActiveWindow(&parent);
    edit.setFocus();
  }

  // The edit holds `text` (Latin-1, written by the program) with the cursor
  // at `cursor` and the `selected` characters after it selected.
  void Hold(const std::string& text, int cursor, int selected = 0) {
    edit.SetText(text);
    if (selected > 0) {
      edit.setSelection(cursor, selected);
    } else {
      edit.setCursorPosition(cursor);
    }
  }

  // Inserts the text (UTF-8) as the user does, in the given way.
  void Insert(By by, const char* utf8) {
    const QString text = QString::fromUtf8(utf8);
    switch (by) {
      case By::Pasting:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
      case By::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
      case By::Typing: TypeText(edit, text); break;
      case By::KeyText: QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, text, Qt::NoModifier); break;
      case By::Composing: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&edit, &commit);
        break;
      }
      case By::Dropping: {
        QMimeData data;
        data.setText(text);
        const QPoint at(edit.width() - 2, edit.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        break;
      }
      case By::MenuPaste: {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &menuAsked);
        auto* menu = edit.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
          if (action->text().startsWith("&Paste")) paste = action;
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        break;
      }
    }
  }

  void Undo() { QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

  QWidget parent;
  TEdit edit{&parent};
};

std::string A(int count) { return std::string(static_cast<std::size_t>(count), 'a'); }

// The insertion is what comes before its first line break, without the
// characters that have no Latin-1 form and the control characters, then cut
// to the room; where it begins or ends like the text around it, it still goes
// where it was inserted.
TEST_F(EditInputTest, APasteIsTrimmedWhereItIsInserted) {
  const struct {
    const char* what;
    std::string text;  // Latin-1
    int cursor, selected;
    const char* pasted;  // UTF-8
    std::string result;
  } cases[] = {
      {"a spreadsheet cell over the same digits", "100", 0, 3, "1\r\n", "1"},
      {"a paste ending in a letter without Latin-1 over what it begins with", "50", 0, 2, "5€", "5"},
      {"a line break and then the letter before the cursor", "ab", 2, 0, "x\nb", "abx"},
      {"the letter after the cursor and a line break", "ab", 1, 0, "b\n", "abb"},
      {"a line break first over a selection", "xyz", 1, 1, "\r\ncd", "xyz"},
      {"letters without Latin-1 then what fits", A(22), 22, 0, "€€bc", A(22) + "bc"},
      {"more than fits", A(22), 22, 0, "bcd", A(22) + "bc"},
      {"nothing fits", A(24), 24, 0, "b", A(24)},
      {"a selection near the limit", A(22) + "xy", 22, 1, "bcd", A(22) + "by"},
      {"a tab, an escape and a form feed", "", 0, 0, "a\tb\x1b" "c\fd", "abcd"},
      {"DEL and C1 controls", "", 0, 0, "a\x7f" "b\xc2\x85" "c\xc2\x9f" "d", "abcd"},
      {"Latin-1 letters and signs", "", 0, 0, "é£ü\xc2\xa0\xc3\xbf", "\xE9\xA3\xFC\xA0\xFF"},
      {"a character beyond the BMP", "ab", 1, 0, "\U0001F600x", "axb"},
      {"only what is left out, over a selection", "abc", 1, 1, "€\t", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.text, c.cursor, c.selected);
    Insert(By::Pasting, c.pasted);
    EXPECT_EQ(edit.Text(), c.result);
  }
}

// A text the program wrote longer than the limit can be edited within its own
// length: a character typed over a selected one goes in.
TEST_F(EditInputTest, AWrittenTextLongerThanTheLimitTakesWhatKeepsItsLength) {
  edit.SetMaxLength(5);
  Hold("ABCDEFGHIJ", 4, 1);
  TypeText(edit, "x");
  EXPECT_EQ(edit.Text(), "ABCDxFGHIJ");
  edit.setCursorPosition(10);
  TypeText(edit, "y");
  EXPECT_EQ(edit.Text(), "ABCDxFGHIJ");
  Hold("ABCDEFGHIJ", 2, 3);
  Insert(By::Pasting, "12345");
  EXPECT_EQ(edit.Text(), "AB123FGHIJ");
}

// Every way of inserting trims the same way, the cursor ending behind what
// went in.
TEST_F(EditInputTest, EveryWayOfInsertingTrimsAlike) {
  for (By by : {By::Pasting, By::ShiftInsert, By::MenuPaste, By::KeyText, By::Composing, By::Dropping}) {
    SCOPED_TRACE(Name(by));
    Hold(A(19), 19);
    Insert(by, "x€\ty\x1bzwv\nq");
    EXPECT_EQ(edit.Text(), A(19) + "xyzwv");
    EXPECT_EQ(edit.cursorPosition(), 24);

    Hold(A(24), 24);
    Insert(by, "b");
    EXPECT_EQ(edit.Text(), A(24));
  }
  for (By by : {By::Typing, By::KeyText, By::Composing, By::Pasting}) {
    SCOPED_TRACE(Name(by));
    Hold("abc", 1, 1);
    Insert(by, "€");
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(edit.selectedText().toStdString(), "b");
    Insert(by, "é");
    EXPECT_EQ(edit.Text(), "a\xE9" "c");
  }
}

// Undo after a trimmed paste gives the text from before it and redo gives it
// back; what was typed before it stays a step of its own.
TEST_F(EditInputTest, UndoAndRedoKeepEveryStepOfATrimmedPaste) {
  const std::string typed = "abcdefghijklmnopqrstu";  // 21 characters
  const struct {
    const char* what;
    By by;
    const char* pasted;
    std::string result;
  } cases[] = {
      {"a paste cut to fit", By::Pasting, "VWXYZ", typed + "VWX"},
      {"a paste holding the euro sign", By::Pasting, "V€W", typed + "VW"},
      {"a paste holding a line break", By::ShiftInsert, "VW\r\nX", typed + "VW"},
      {"a menu paste with a control character", By::MenuPaste, "V\tW", typed + "VW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edit.SetText("");
    TypeText(edit, QString::fromStdString(typed));
    Insert(c.by, c.pasted);
    ASSERT_EQ(edit.Text(), c.result);
    Undo();
    EXPECT_EQ(edit.Text(), typed);
    Redo();
    EXPECT_EQ(edit.Text(), c.result);
    Undo();
    Undo();
    EXPECT_EQ(edit.Text(), "");
    Redo();
    EXPECT_EQ(edit.Text(), typed);
    Redo();
    EXPECT_EQ(edit.Text(), c.result);
  }
  // Typing after a paste is a step of its own.
  edit.SetText("ab");
  edit.end(false);
  Insert(By::Pasting, "c€");
  TypeText(edit, "d");
  Undo();
  EXPECT_EQ(edit.Text(), "abc");
  Undo();
  EXPECT_EQ(edit.Text(), "ab");
}

// A key, a commit or a drop that is trimmed leaves the undo steps that the
// same insertion without what was trimmed leaves.
TEST_F(EditInputTest, UndoAfterATrimmedKeyCommitOrDropIsQtsOwn) {
  const auto steps = [this](By by, const char* inserted) {
    edit.SetText("");
    TypeText(edit, "abcdefghijklmnopqrs");
    edit.setCursorPosition(10);
    TypeText(edit, "t");
    edit.end(false);
    Insert(by, inserted);
    std::vector<std::string> texts{edit.Text()};
    for (bool undo : {true, true, false, true, true, true, false, false, false}) {
      undo ? Undo() : Redo();
      texts.push_back(edit.Text());
    }
    return texts;
  };
  for (By by : {By::KeyText, By::Composing, By::Dropping}) {
    SCOPED_TRACE(Name(by));
    const std::vector<std::string> trimmed = steps(by, "V€W\tXYZ");
    EXPECT_EQ(trimmed, steps(by, "VWXY"));
    EXPECT_NE(trimmed[1], trimmed[0]);
  }
}

TEST_F(EditInputTest, UndoOverAWrittenTextLongerThanTheLimitGivesItBack) {
  edit.SetMaxLength(5);
  Hold("ABCDEFGHIJ", 2, 3);
  TypeText(edit, "x");
  ASSERT_EQ(edit.Text(), "ABxFGHIJ");
  Undo();
  EXPECT_EQ(edit.Text(), "ABCDEFGHIJ");
  Redo();
  EXPECT_EQ(edit.Text(), "ABxFGHIJ");
  Undo();
  Insert(By::Pasting, "12345");
  ASSERT_EQ(edit.Text(), "AB123FGHIJ");
  Undo();
  EXPECT_EQ(edit.Text(), "ABCDEFGHIJ");
}

}  // namespace
