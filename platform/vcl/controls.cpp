#include "platform/vcl/controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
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

namespace {

// The text before its first line break, without the characters that have no
// Latin-1 form and without the control characters, which would go to the
// printer and into files as control bytes.
QString OneLineOfPrintableLatin1(const QString& text) {
  const auto lineBreak = std::find_if(text.begin(), text.end(), [](QChar c) { return c == '\r' || c == '\n'; });
  QString kept = text.left(lineBreak - text.begin());
  kept.removeIf([](QChar c) {
    const char16_t code = c.unicode();
    return code > 0xFF || code < 0x20 || (code >= 0x7F && code <= 0x9F);
  });
  return kept;
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  // Qt's own limit would cut a long text the program writes.
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, [this] { DispatchEvent(OnChange, this); });
}

void TEdit::SetText(const AnsiString& value) {
  const QString text = ToQString(value);
  if (text == this->text()) return;
  writtenLength_ = text.size();
  const bool blocked = blockSignals(true);
  setText(text);
  blockSignals(blocked);
  RunChanged(OnChange, this);
}

QString TEdit::Insertable(const QString& text, qsizetype replaced) const {
  QString kept = OneLineOfPrintableLatin1(text);
  if (maxLength_ > 0) {
    const qsizetype stays = this->text().size() - replaced;
    kept.truncate(std::max<qsizetype>(std::max<qsizetype>(maxLength_, writtenLength_) - stays, 0));
  }
  return kept;
}

// A key's text replaces the selection; the keys that are not typing (Enter,
// Backspace, shortcuts) carry only control characters, which Qt does not
// insert either, so they keep their meaning with their text trimmed.
void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  const QString typed = event->text();
  const QString kept = Insertable(typed, selectedText().size());
  if (kept == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent trimmed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), kept, event->isAutoRepeat(),
                    static_cast<quint16>(event->count()), event->device());
  QLineEdit::keyPressEvent(&trimmed);
  event->setAccepted(trimmed.isAccepted());
}

// A composed text replaces the selection and what the input method asks to
// replace; its preedit text is only shown, never part of the text.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  const QString kept = Insertable(committed, selectedText().size() + event->replacementLength());
  if (kept == committed) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent trimmed(event->preeditString(), event->attributes());
  if (!kept.isEmpty()) trimmed.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&trimmed);
  event->setAccepted(trimmed.isAccepted());
}

// A drop goes in at the place it is dropped, replacing nothing.
void TEdit::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  const QString kept = Insertable(dropped, 0);
  if (isReadOnly() || dropped.isNull() || kept == dropped) {
    QLineEdit::dropEvent(event);
    return;
  }
  if (kept.isEmpty()) {
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    event->ignore();
    return;
  }
  QMimeData trimmedData;
  trimmedData.setText(kept);
  QDropEvent trimmed(event->position(), event->possibleActions(), &trimmedData, event->buttons(), event->modifiers(),
                     event->type());
  trimmed.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&trimmed);
  event->setDropAction(trimmed.dropAction());
  event->setAccepted(trimmed.isAccepted());
}

// The middle button pastes the selection where the press put the cursor, on
// systems that have one.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    Paste(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// Qt's own menu, its Paste trimmed as every other paste. Its Paste item is
// the one captioned as Qt captions it, in the language Qt shows.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
    disconnect(action, nullptr, this, nullptr);
    connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// A paste is one undo step of its own, as Qt's own paste is.
void TEdit::Paste(QClipboard::Mode mode) {
  const QString kept = Insertable(QGuiApplication::clipboard()->text(mode), selectedText().size());
  if (kept.isEmpty()) return;
  EndUndoStep();
  insert(kept);
  EndUndoStep();
}

// Qt's line edit ends an undo step where the cursor moves, and replacing a
// selection starts one; an empty text has no step left to join.
void TEdit::EndUndoStep() {
  if (hasSelectedText() || text().isEmpty()) return;
  const int at = cursorPosition();
  setCursorPosition(at > 0 ? at - 1 : at + 1);
  setCursorPosition(at);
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

// The application's style with its radio indicators no larger than a limit.
class TRadioGroup::IndicatorStyle : public QProxyStyle {
 public:
  IndicatorStyle() : QProxyStyle(QApplication::style()->name()) {}
  void SetLimit(int limit) { limit_ = limit; }
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int own = QProxyStyle::pixelMetric(metric, option, widget);
    const bool indicator = metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight;
    return indicator ? std::min(own, limit_) : own;
  }

 private:
  int limit_ = std::numeric_limits<int>::max();
};

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), indicatorStyle_(new IndicatorStyle) {
  indicatorStyle_->setParent(this);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) UserSelected(id);
  });
}

void TRadioGroup::SetItems(const std::vector<AnsiString>& captions) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  for (const AnsiString& caption : captions) {
    auto* button = new QRadioButton(ToQString(caption), this);
    button->setStyle(indicatorStyle_);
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
  indicatorStyle_->SetLimit(std::max(columnWidth, 1));
  QStyleOptionButton option;
  option.initFrom(this);
  const int indicator = indicatorStyle_->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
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

// Qt's date edit takes Tab and Shift+Tab to step through its fields; here
// they go straight to the form's focus chain, and only they: the separators
// and Ctrl+arrows that also step through the fields stay Qt's.
bool TDateTimePicker::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
      QWidget::focusNextPrevChild(forward);
      return true;
    }
  }
  return QDateEdit::event(event);
}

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
