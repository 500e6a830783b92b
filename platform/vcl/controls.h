// The standard controls, drawn by Qt Widgets, with the class library's
// behaviour:
// - a value the program writes (edit text, check box state, radio group item)
//   runs the control's handler exactly as the user's change does, and only
//   when the value really changes; an error from a handler the program's
//   write ran goes back to the program, one from the user's change to the
//   application's display;
// - MaxLength limits typing only;
// - an edit holds one line of the class library's 8-bit text: what the user
//   types, pastes, drops or composes is trimmed where it is inserted, before
//   Qt inserts it, so that Qt's own undo and redo keep working.
#pragma once

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/sysutils.h"

class QButtonGroup;
class QRadioButton;

class TLabel : public QLabel {
 public:
  explicit TLabel(QWidget* parent);
  AnsiString Caption() const { return FromQString(text()); }
  // Labels size themselves to their caption.
  void SetCaption(const AnsiString& caption);
};

// What is inserted is, in this order: the text before its first CR or LF;
// without the characters that have no Latin-1 form and without the control
// characters (C0, DEL, C1); then cut to the room that the limit leaves beside
// the text that stays. A text the program wrote longer than the limit sets
// the limit to its own length. An insertion with nothing left changes
// nothing, a selection it would replace included.
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent);
  AnsiString Text() const { return FromQString(text()); }
  void SetText(const AnsiString& value);
  // 0: no limit. Typing and pasting cannot make the text longer than this
  // (a paste is cut to fit); a text the program writes is kept whole.
  void SetMaxLength(int length);
  TNotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // What of `text` goes in where it replaces `replaced` characters.
  QString Insertable(const QString& text, qsizetype replaced) const;
  void Paste(QClipboard::Mode mode);
  void EndUndoStep();

  int maxLength_ = 0;
  qsizetype writtenLength_ = 0;
};

// The lines of a memo. Put replaces line i when i < Count and does nothing
// beyond the last line; Get beyond the lines gives "".
class TMemoLines {
 public:
  explicit TMemoLines(QPlainTextEdit& edit) : edit_(edit) {}
  int Count() const;
  AnsiString operator[](int index) const;
  void Put(int index, const AnsiString& line);
  void Add(const AnsiString& line);
  void Clear();

 private:
  void ScrollToEndSoon();
  QPlainTextEdit& edit_;
  bool scrollPending_ = false;
};

// Tab and Shift+Tab move the focus out of a memo, as out of any control.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);
  TMemoLines Lines{*this};
};

// A drop-down combo box; OnSelect runs when the user picks an item from the
// list, or chooses one with the keyboard while the box has the focus: an
// arrow key on the closed box, or a typed item's text, apart from case and
// blanks, and Enter. A wheel notch over the box, or typed text that matches
// an item when the focus moves on, chooses nothing.
class TComboBox : public QComboBox {
 public:
  explicit TComboBox(QWidget* parent);
  void SetText(const AnsiString& text);
  int ItemIndex() const { return currentIndex(); }
  TNotifyEvent OnSelect;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool losingFocus_ = false;
};

class TCheckBox : public QCheckBox {
 public:
  explicit TCheckBox(QWidget* parent);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};

class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent);
  TNotifyEvent OnClick;
};

class TBitBtn : public TButton {
 public:
  using TButton::TButton;
};

// Group captions are drawn in teal unless given another colour.
class TGroupBox : public QGroupBox {
 public:
  explicit TGroupBox(QWidget* parent);
  void SetCaptionColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor captionColor_{0x00, 0x80, 0x80};
};

class TPanel : public QFrame {
 public:
  explicit TPanel(QWidget* parent);
  void SetColor(const QColor& color);
};

// A group of radio buttons laid out in columns. ItemIndex -1 means none
// selected; an index beyond the items selects the last, one below 0 none.
// The group is one stop of its form's tab order (forms.h), entered at
// TabStop; the arrow keys move among the buttons. Each button's indicator
// stays inside its column: where the style's own is wider, it is drawn at
// the width the columns leave.
class TRadioGroup : public QGroupBox {
 public:
  explicit TRadioGroup(QWidget* parent);
  void SetItems(const std::vector<AnsiString>& captions);
  void SetColumns(int columns);
  int Count() const { return static_cast<int>(buttons_.size()); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The button that Tab gives the focus: the selected one, the first when
  // none is; nothing without items.
  QWidget* TabStop() const;
  TNotifyEvent OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutButtons();
  void ShowSelection();
  void UserSelected(int index);

  class IndicatorStyle;
  QButtonGroup* group_;
  IndicatorStyle* indicatorStyle_;
  std::vector<QRadioButton*> buttons_;
  int columns_ = 1;
  int itemIndex_ = -1;
};

class TTabSheet : public QWidget {
 public:
  explicit TTabSheet(QWidget* parent) : QWidget(parent) {}
};

class TPageControl : public QTabWidget {
 public:
  explicit TPageControl(QWidget* parent);
  void AddPage(TTabSheet* page, const AnsiString& caption);
};

// A date picker: the date only, in the locale's short date format, with a
// drop-down calendar. Tab and Shift+Tab move on to the next or previous
// control at once; every other key is Qt's date edit's own: the arrow keys,
// Ctrl+arrows and a typed separator move among the day, month and year.
class TDateTimePicker : public QDateEdit {
 public:
  explicit TDateTimePicker(QWidget* parent);
  TDateTime Date() const;
  void SetDate(TDateTime value);

 protected:
  bool event(QEvent* event) override;
};

// A horizontal progress bar with its percentage. It repaints at once on
// every change of its whole percentage, since transfers hold the main thread.
class TCGauge : public QWidget {
 public:
  explicit TCGauge(QWidget* parent);
  int Progress() const { return progress_; }
  // Values outside MinValue..MaxValue are clamped.
  void SetProgress(int value);
  int PercentDone() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int minValue_ = 0;
  int maxValue_ = 100;
  int progress_ = 0;
};

// A timer on the main thread. Enabling a running timer changes nothing;
// enabling a stopped one starts a fresh interval.
class TTimer : public QObject {
 public:
  explicit TTimer(QObject* owner);
  bool Enabled() const { return timer_.isActive(); }
  void SetEnabled(bool enabled);
  int Interval() const { return timer_.interval(); }
  void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }
  TNotifyEvent OnTimer;

 private:
  QTimer timer_;
};
