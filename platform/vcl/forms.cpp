/*
 * Implements forms and the builders that fill them from design tables. A TForm keeps its controls
 * on a client widget. EnableAutoScroll moves that widget into a scroll area, where ScrollRange
 * keeps it sized to cover every shown control. Designed outer sizes become client sizes through
 * the frame constants. closeEvent acts on the action OnClose chooses, and focusNextPrevChild
 * rebuilds the tab order from the widget tree on every Tab press. BuildMainMenu and BuildControls
 * handle rows in order and look up each parent by name, so a parent's row must come before its
 * children's.
 */
#include "platform/vcl/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <algorithm>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

namespace {

// The frame of a sizeable window as designed: borders, caption and menu bar
// count in the designed height; Qt's menu bar lies inside the window.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;
constexpr int kMenuHeight = 19;

// Keeps a scrolled client as large as the viewport and as far right and
// down as its controls reach, so that the scroll bars cover them all.
class ScrollRange : public QObject {
 public:
  // The filter is parented to the area, so it is deleted with it. Existing children get the filter
  // here; later ones get it on ChildAdded.
  ScrollRange(QScrollArea& area, QWidget& client) : QObject(&area), area_(area), client_(client) {
    client_.installEventFilter(this);
    area_.viewport()->installEventFilter(this);
    for (QObject* child : client_.children()) child->installEventFilter(this);
    Fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ChildAdded:
        // Only direct children of the client are watched, matching the direct children that Fit
        // measures.
        if (watched == &client_) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ChildRemoved:
        // Moves, resizes and visibility changes of the client itself are ignored, since Fit
        // resizes the client and reacting to that would refit again. Changes of a child or of the
        // viewport refit, and so does a child leaving the client.
        if (watched != &client_ || event->type() == QEvent::ChildRemoved) Fit();
        break;
      default: break;
    }
    // Returns false so every event still reaches its widget.
    return false;
  }

 private:
  void Fit() {
    int right = 0;
    int bottom = 0;
    for (const QWidget* control : client_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isHidden()) continue;
      // geometry().right() is the last pixel column, so +1 gives the extent: a control at x 10 and
      // 50 wide has right 59, which gives 60.
      right = std::max(right, control->geometry().right() + 1);
      bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    const QSize viewport = area_.viewport()->size();
    // The client is never smaller than the viewport, so no scroll bar shows while everything fits.
    client_.resize(std::max(viewport.width(), right), std::max(viewport.height(), bottom));
  }

  QScrollArea& area_;
  QWidget& client_;
};

}  // namespace

TForm::TForm(QWidget* owner) : QMainWindow(owner), client_(new QWidget(this)) {
  client_->setObjectName("client");
  setCentralWidget(client_);
}

void TForm::EnableAutoScroll() {
  // A second call does nothing.
  if (qobject_cast<QScrollArea*>(centralWidget()) != nullptr) return;
  // The client is taken out first because setCentralWidget deletes the central widget it replaces.
  takeCentralWidget();
  auto* area = new QScrollArea(this);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidget(client_);
  new ScrollRange(*area, *client_);
  setCentralWidget(area);
}

// Qt's width leaves out the frame, so the designed frame width is added back.
int TForm::Width() const { return width() + kFrameWidth; }

void TForm::SetCaption(const AnsiString& caption) { setWindowTitle(ToQString(caption)); }

void TForm::SetDesignBounds(int left, int top, int width, int height) {
  const bool hasMenu = menuWidget() != nullptr;
  move(left, top);
  // A 400 by 300 design with a menu gives a client of 392 by 300 - 27 - 19 = 254.
  SetClientSize(width - kFrameWidth, height - kFrameHeight - (hasMenu ? kMenuHeight : 0));
}

void TForm::SetClientSize(int width, int height) {
  // The menu bar lies inside the main window, so the window grows by the menu's hinted height.
  const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
  resize(width, height + menuHeight);
}

void TForm::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the form stays where it is.
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // rect().center() is in the form's own coordinates, so the frame is not counted in the centring.
  move(area.center() - rect().center());
}

TWindowState TForm::WindowState() const {
  const Qt::WindowStates state = windowState();
  // Minimised is checked first, so a window that is both minimised and maximised reports
  // wsMinimized.
  if (state & Qt::WindowMinimized) return wsMinimized;
  if (state & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

// A shown window goes through the window manager's own requests, so that a
// minimised window comes back on the desktop when it is restored.
void TForm::SetWindowState(TWindowState state) {
  if (state == WindowState()) return;
  if (!isVisible()) {
    setWindowState(state == wsMinimized   ? Qt::WindowMinimized
                   : state == wsMaximized ? Qt::WindowMaximized
                                          : Qt::WindowNoState);
    return;
  }
  switch (state) {
    case wsMinimized: showMinimized(); break;
    case wsMaximized: showMaximized(); break;
    case wsNormal: showNormal(); break;
  }
}

void TForm::Show() {
  show();
  raise();
}

void TForm::closeEvent(QCloseEvent* event) {
  // caHide is the default; OnClose may change it through its reference parameter.
  TCloseAction action = caHide;
  if (OnClose) Dispatch([&] { OnClose(this, action); });
  if (action == caNone) {
    event->ignore();
    return;
  }
  // caMinimize keeps the form open but minimises it.
  if (action == caMinimize) {
    event->ignore();
    SetWindowState(wsMinimized);
    return;
  }
  // Every other action, caFree included, lets the window close. Closing the main form ends the
  // application.
  event->accept();
  if (Application->MainForm() == this) Application->Terminate();
}

namespace {

// The controls that Tab stops at inside `container`, in their order.
void CollectTabStops(const QWidget& container, std::vector<QWidget*>& stops) {
  for (QObject* child : container.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // Windows, hidden controls and disabled controls are skipped together with everything inside
    // them.
    if (control == nullptr || control->isWindow() || control->isHidden() || !control->isEnabled()) continue;
    if (const auto* group = dynamic_cast<const TRadioGroup*>(control)) {
      // A radio group is one stop, and only when it has items.
      if (group->TabStop() != nullptr) stops.push_back(control);
    } else if (const auto* pages = qobject_cast<const QTabWidget*>(control)) {
      // The tab bar stands for the page control and is followed by the controls of its shown page.
      // Other pages are skipped.
      stops.push_back(pages->tabBar());
      if (pages->currentWidget() != nullptr) CollectTabStops(*pages->currentWidget(), stops);
    } else if (control->focusPolicy() & Qt::TabFocus) {
      stops.push_back(control);
    } else {
      // A control that takes no Tab focus, such as a panel or a group box, is entered for its own
      // controls.
      CollectTabStops(*control, stops);
    }
  }
}

}  // namespace

// Qt's own order is the order in which controls were made across the whole
// window, which puts controls made later (a group's buttons, a page's lines)
// at its end.
bool TForm::focusNextPrevChild(bool next) {
  std::vector<QWidget*> stops;
  CollectTabStops(*client_, stops);
  const QWidget* focus = QApplication::focusWidget();
  // The stop is the focused control or the one that contains it, so a focused radio button maps to
  // its group.
  const auto at = std::find_if(stops.begin(), stops.end(),
                               [focus](const QWidget* stop) { return stop == focus || stop->isAncestorOf(focus); });
  // When the focus lies outside the stops, Qt's own order is used.
  if (at == stops.end()) return QMainWindow::focusNextPrevChild(next);
  const std::size_t count = stops.size();
  const std::size_t from = static_cast<std::size_t>(at - stops.begin());
  // The index wraps: with 5 stops, next from index 4 gives 0, and previous from 0 gives (0 + 4) %
  // 5 = 4.
  QWidget* target = stops[(from + (next ? 1 : count - 1)) % count];
  // A collected group always has a TabStop, so the target is never null.
  if (const auto* group = dynamic_cast<const TRadioGroup*>(target)) target = group->TabStop();
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

TMenuItem::TMenuItem(QObject* owner) : QAction(owner) {
  connect(this, &QAction::triggered, this, [this] { DispatchEvent(OnClick, this); });
}

void BuildMainMenu(TForm& form, std::span<const MenuSpec> items) {
  QMenuBar* bar = form.menuBar();
  for (const MenuSpec& row : items) {
    auto* item = new TMenuItem(&form);
    item->setObjectName(row.name);
    if (AnsiString(row.caption) == "-") {
      item->setSeparator(true);
    } else {
      item->setText(row.caption);
    }
    // An item whose parent name is empty goes on the menu bar with its own drop-down menu.
    if (*row.parent == '\0') {
      item->setMenu(new QMenu(&form));
      bar->addAction(item);
      continue;
    }
    TMenuItem* parent = nullptr;
    // Find throws when no item has that name, so the parent's row must come earlier.
    form.Find(parent, row.parent);
    // A parent gets its submenu when its first child arrives.
    if (parent->menu() == nullptr) parent->setMenu(new QMenu(&form));
    parent->menu()->addAction(item);
  }
}

namespace {

QWidget* CreateControl(ControlKind kind, QWidget* parent) {
  switch (kind) {
    case ControlKind::Label: return new TLabel(parent);
    case ControlKind::Edit: return new TEdit(parent);
    case ControlKind::Memo: return new TMemo(parent);
    case ControlKind::ComboBox: return new TComboBox(parent);
    case ControlKind::CheckBox: return new TCheckBox(parent);
    case ControlKind::Button: return new TButton(parent);
    case ControlKind::BitBtn: return new TBitBtn(parent);
    case ControlKind::GroupBox: return new TGroupBox(parent);
    case ControlKind::Panel: return new TPanel(parent);
    case ControlKind::RadioGroup: return new TRadioGroup(parent);
    case ControlKind::Image: return new TImage(parent);
    case ControlKind::PageControl: return new TPageControl(parent);
    case ControlKind::TabSheet: return new TTabSheet(parent);
    case ControlKind::DateTimePicker: return new TDateTimePicker(parent);
    case ControlKind::Gauge: return new TCGauge(parent);
  }
  // Reached only with a value outside the enumeration.
  return nullptr;
}

void ApplyCaption(QWidget* control, ControlKind kind, const QString& caption) {
  // Memos, panels, images, page controls, tab sheets, date pickers and gauges take no caption
  // here.
  switch (kind) {
    case ControlKind::Label: static_cast<TLabel*>(control)->SetCaption(FromQString(caption)); break;
    case ControlKind::Edit: static_cast<TEdit*>(control)->SetText(FromQString(caption)); break;
    case ControlKind::ComboBox: static_cast<TComboBox*>(control)->SetText(FromQString(caption)); break;
    case ControlKind::CheckBox:
    case ControlKind::Button:
    case ControlKind::BitBtn: static_cast<QAbstractButton*>(control)->setText(caption); break;
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup: static_cast<QGroupBox*>(control)->setTitle(caption); break;
    default: break;
  }
}

}  // namespace

void BuildControls(TForm& form, std::span<const ControlSpec> controls) {
  for (const ControlSpec& row : controls) {
    QWidget* parent = form.Client();
    // Find throws for an unknown parent name.
    if (*row.parent != '\0') form.Find(parent, row.parent);
    QWidget* control = CreateControl(row.kind, parent);
    control->setObjectName(row.name);
    if (row.kind == ControlKind::TabSheet) {
      // The parent must be a page control. The row's geometry is not used, and the caption becomes
      // the tab's text.
      static_cast<TPageControl*>(parent)->AddPage(static_cast<TTabSheet*>(control), row.caption);
      continue;
    }
    control->setGeometry(row.left, row.top, row.width, row.height);
    // The caption comes after the geometry, so a label's own sizing to its caption replaces the
    // row's width and height.
    ApplyCaption(control, row.kind, row.caption);
  }
}
