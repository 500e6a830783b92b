// Forms, their main menus, and the builder that makes a form's controls from
// a design table, as a form designer's resource would.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <span>

#include "platform/vcl/application.h"
#include "platform/vcl/sysutils.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm : public QMainWindow {
 public:
  explicit TForm(QWidget* owner);

  // The client area: the parent of the controls placed on the form.
  QWidget* Client() const { return client_; }
  // Turns on automatic scrolling: the form shows scroll bars when its
  // controls reach beyond the client area.
  void EnableAutoScroll();

  AnsiString Caption() const { return FromQString(windowTitle()); }
  void SetCaption(const AnsiString& caption);
  // Place and outer size of a sizeable window as designed; the frame that
  // Windows draws around it is not part of the client area.
  void SetDesignBounds(int left, int top, int width, int height);
  void SetClientSize(int width, int height);
  // The outer width, frame included, as the design gives it.
  int Width() const;
  void CentreOnScreen();

  TWindowState WindowState() const;
  // Setting the state the form already has does nothing. A hidden form
  // keeps the state for when it is shown.
  void SetWindowState(TWindowState state);

  void Show();
  void Hide() { hide(); }
  bool Visible() const { return isVisible(); }

  // Fired once all controls exist (by TApplication::CreateForm).
  TNotifyEvent OnCreate;
  // Fired when the form is closed by any means; the action decides what
  // happens: caHide (the default) hides it, caNone keeps it open.
  TCloseEvent OnClose;

  // Binds a published field to the control of that designer name.
  template <class T>
  void Find(T*& field, const char* name) const {
    field = findChild<T*>(name);
    if (field == nullptr) throw Exception(AnsiString("No control named ") + name);
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Tab and Shift+Tab go round the form's controls in the class library's
  // order: each container's controls in the order they were made, at the
  // container's place; a page control's tabs, then its shown page; a radio
  // group once, at its TabStop. Hidden and disabled controls are skipped.
  bool focusNextPrevChild(bool next) override;

 private:
  QWidget* client_;
};

// A menu item; choosing it runs OnClick through the dispatch point.
class TMenuItem : public QAction {
 public:
  explicit TMenuItem(QObject* owner);
  TNotifyEvent OnClick;
};

// One row of a menu design: the item's name, its caption ("-" for a
// separator) and the name of the item it stands under ("" for the bar).
struct MenuSpec {
  const char* name;
  const char* caption;
  const char* parent;
};

void BuildMainMenu(TForm& form, std::span<const MenuSpec> items);

enum class ControlKind {
  Label,
  Edit,
  Memo,
  ComboBox,
  CheckBox,
  Button,
  BitBtn,
  GroupBox,
  Panel,
  RadioGroup,
  Image,
  PageControl,
  TabSheet,
  DateTimePicker,
  Gauge,
};

// One row of a form design: name, kind, parent ("" for the form itself),
// place and size within the parent, and caption. Labels size themselves to
// their caption; a tab sheet fills its page control, its caption is its tab.
struct ControlSpec {
  const char* name;
  ControlKind kind;
  const char* parent;
  int left, top, width, height;
  const char* caption;
};

void BuildControls(TForm& form, std::span<const ControlSpec> controls);
