#include "platform/vcl/controls.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace {

// Runs the handler of a change the program made: directly, so that an error
// goes back to the code that made the change.
void RunChanged(const TNotifyEvent& event, TObject* sender) {
  if (event) event(sender);
}

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::SetCaption(const AnsiString& caption) {
  setText(ToQString(caption));
  adjustSize();
}

// What the user types, pastes or drops into an edit, as the class library's
// single-line edit takes it: only the text before a line break, without the
// characters that have no Latin-1 form (the text holds none), and cut to fit
// the limit. A text the program wrote longer than the limit may keep its
// length but not grow. An insertion with nothing left is refused whole, so a
// selection it would replace stays.
class TEdit::InputFilter : public QValidator {
 public:
  explicit InputFilter(TEdit& edit) : QValidator(&edit), edit_(edit) {}
  State validate(QString& input, int& cursor) const override {
    const QString& before = edit_.lastText_;
    // An insertion leaves the cursor behind the inserted text, so what
    // follows the cursor is text from before; where it is not (an undo), the
    // common ends of the two texts tell.
    qsizetype tail = input.size() - cursor;
    if (tail < 0 || tail > before.size() || input.right(tail) != before.right(tail)) {
      tail = 0;
      while (tail < std::min(input.size(), before.size()) &&
             input[input.size() - 1 - tail] == before[before.size() - 1 - tail]) {
        ++tail;
      }
    }
    const qsizetype headLimit = std::min(input.size(), before.size()) - tail;
    qsizetype head = 0;
    while (head < headLimit && input[head] == before[head]) ++head;
    const QString inserted = input.mid(head, input.size() - head - tail);

    QString kept = inserted.left(FirstLineBreak(inserted));
    kept.removeIf([](QChar c) { return c.unicode() > 0xFF; });
    if (edit_.maxLength_ > 0) {
      const qsizetype room = std::max<qsizetype>(edit_.maxLength_, before.size()) - head - tail;
      kept.truncate(std::max<qsizetype>(room, 0));
    }
    if (kept.isEmpty() && !inserted.isEmpty()) return Invalid;
    if (kept.size() != inserted.size()) {
      input = input.left(head) + kept + input.right(tail);
      cursor = static_cast<int>(head + kept.size());
    }
    return Acceptable;
  }

 private:
  // Where the first line break stands; -1 when there is none.
  static qsizetype FirstLineBreak(const QString& text) {
    const auto at = std::find_if(text.begin(), text.end(), [](QChar c) { return c == '\r' || c == '\n'; });
    return at == text.end() ? -1 : at - text.begin();
  }

  TEdit& edit_;
};

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  // Qt's own limit would cut a long text the program writes.
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new InputFilter(*this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    lastText_ = text;
    DispatchEvent(OnChange, this);
  });
}

void TEdit::SetText(const AnsiString& value) {
  const QString text = ToQString(value);
  if (text == this->text()) return;
  lastText_ = text;
  const bool blocked = blockSignals(true);
  setText(text);
  blockSignals(blocked);
  RunChanged(OnChange, this);
}

void TEdit::SetMaxLength(int length) { maxLength_ = length; }

// The document holds each line followed by a line break, so its last block
// is empty unless the user typed past the last break.
int TMemoLines::Count() const {
  const QTextDocument* document = edit_.document();
  return document->blockCount() - (document->lastBlock().text().isEmpty() ? 1 : 0);
}

AnsiString TMemoLines::operator[](int index) const {
  if (index < 0 || index >= Count()) return {};
  return FromQString(edit_.document()->findBlockByNumber(index).text());
}

void TMemoLines::Put(int index, const AnsiString& line) {
  if (index < 0 || index >= Count()) return;
  QTextCursor cursor(edit_.document()->findBlockByNumber(index));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ToQString(line));
}

void TMemoLines::Add(const AnsiString& line) {
  QTextDocument* document = edit_.document();
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  if (!document->lastBlock().text().isEmpty()) cursor.insertText("\n");
  cursor.insertText(ToQString(line) + "\n");
  ScrollToEndSoon();
}

void TMemoLines::Clear() { edit_.clear(); }

// Many lines added in one handler move the view once, when the loop next runs.
void TMemoLines::ScrollToEndSoon() {
  if (scrollPending_) return;
  scrollPending_ = true;
  QTimer::singleShot(0, &edit_, [this] {
    scrollPending_ = false;
    QTextCursor cursor = edit_.textCursor();
    cursor.movePosition(QTextCursor::End);
    edit_.setTextCursor(cursor);
    edit_.ensureCursorVisible();
  });
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setUndoRedoEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this] {
    if (!losingFocus_) DispatchEvent(OnSelect, this);
  });
}

// The notch goes on to what lies under the box, as over any other control.
void TComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

// Qt takes typed text that matches an item as a choice when editing ends,
// also when it ends because the focus moved on.
void TComboBox::focusOutEvent(QFocusEvent* event) {
  losingFocus_ = true;
  QComboBox::focusOutEvent(event);
  losingFocus_ = false;
}

namespace {

// A text as the box compares it with its items: without blanks, in capitals.
QString ItemKey(const QString& text) {
  QString key = text.toUpper();
  key.removeIf([](QChar c) { return c.isSpace(); });
  return key;
}

}  // namespace

// Enter takes a typed text that names an item apart from case and blanks
// ("com3" for "COM 3") as that item.
void TComboBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && isEditable()) {
    const QString typed = ItemKey(currentText());
    for (int i = 0; i < count(); ++i) {
      if (ItemKey(itemText(i)) == typed) {
        setEditText(itemText(i));
        break;
      }
    }
  }
  QComboBox::keyPressEvent(event);
}

void TComboBox::SetText(const AnsiString& text) {
  setCurrentIndex(-1);
  setEditText(ToQString(text));
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::toggled, this, [this] { DispatchEvent(OnClick, this); });
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == isChecked()) return;
  const bool blocked = blockSignals(true);
  setChecked(checked);
  blockSignals(blocked);
  RunChanged(OnClick, this);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { DispatchEvent(OnClick, this); });
}

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}

void TGroupBox::SetCaptionColor(const QColor& color) {
  captionColor_ = color;
  update();
}

// Only the caption takes the colour: it goes into this drawing's palette
// alone, so the controls inside keep black text and the form's font (a style
// sheet would cut them off from the font).
void TGroupBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  option.palette.setColor(QPalette::WindowText, captionColor_);
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }

void TPanel::SetColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  setAutoFillBackground(true);
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) UserSelected(id);
  });
}

void TRadioGroup::SetItems(const std::vector<AnsiString>& captions) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  for (const AnsiString& caption : captions) {
    auto* button = new QRadioButton(ToQString(caption), this);
    group_->addButton(button, static_cast<int>(buttons_.size()));
    buttons_.push_back(button);
  }
  itemIndex_ = std::min(itemIndex_, Count() - 1);
  ShowSelection();
  LayOutButtons();
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  LayOutButtons();
}

void TRadioGroup::SetItemIndex(int index) {
  const int selected = index < 0 ? -1 : std::min(index, Count() - 1);
  if (selected == itemIndex_) return;
  itemIndex_ = selected;
  ShowSelection();
  RunChanged(OnClick, this);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  LayOutButtons();
}

// The items fill each column from top to bottom before the next one.
void TRadioGroup::LayOutButtons() {
  if (buttons_.empty()) return;
  const int count = Count();
  const int perColumn = (count + columns_ - 1) / columns_;
  const int textHeight = fontMetrics().height();
  const int columnWidth = (width() - 10) / columns_;
  const int usable = std::max(height() - textHeight - 5, perColumn);
  const int rowHeight = usable / perColumn;
  const int topMargin = textHeight + 1 + (usable % perColumn) / 2;
  QStyleOptionButton option;
  option.initFrom(this);
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
  const int buttonHeight = std::max(rowHeight, indicator);
  for (int i = 0; i < count; ++i) {
    const int centre = (i % perColumn) * rowHeight + topMargin + rowHeight / 2;
    const int top = std::clamp(centre - buttonHeight / 2, 0, std::max(0, height() - buttonHeight));
    buttons_[i]->setGeometry((i / perColumn) * columnWidth + 8, top, columnWidth, buttonHeight);
  }
}

void TRadioGroup::ShowSelection() {
  const bool blocked = group_->blockSignals(true);
  if (itemIndex_ < 0) {
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) button->setChecked(false);
    group_->setExclusive(true);
  } else {
    buttons_[itemIndex_]->setChecked(true);
  }
  group_->blockSignals(blocked);
}

QWidget* TRadioGroup::TabStop() const {
  return buttons_.empty() ? nullptr : buttons_[static_cast<std::size_t>(std::max(itemIndex_, 0))];
}

void TRadioGroup::UserSelected(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = index;
  DispatchEvent(OnClick, this);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

void TPageControl::AddPage(TTabSheet* page, const AnsiString& caption) { addTab(page, ToQString(caption)); }

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(ShortDateFormat());
}

bool TDateTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

TDateTime TDateTimePicker::Date() const { return FromQDate(date()); }

void TDateTimePicker::SetDate(TDateTime value) { setDate(ToQDate(value)); }

TCGauge::TCGauge(QWidget* parent) : QWidget(parent) {}

int TCGauge::PercentDone() const { return (progress_ - minValue_) * 100 / (maxValue_ - minValue_); }

void TCGauge::SetProgress(int value) {
  const int before = PercentDone();
  progress_ = std::clamp(value, minValue_, maxValue_);
  if (PercentDone() != before) repaint();
}

void TCGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(rect(), Qt::black);
  painter.fillRect(inner, Qt::white);
  QRect done = inner;
  done.setWidth(inner.width() * PercentDone() / 100);
  painter.fillRect(done, Qt::blue);
  const QString text = QString::number(PercentDone()) + "%";
  painter.setPen(Qt::black);
  painter.drawText(inner, Qt::AlignCenter, text);
  // The part of the text over the bar is drawn in white so it stays legible.
  painter.setClipRect(done);
  painter.setPen(Qt::white);
  painter.drawText(inner, Qt::AlignCenter, text);
}

TTimer::TTimer(QObject* owner) : QObject(owner) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { DispatchEvent(OnTimer, this); });
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == timer_.isActive()) return;
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}
