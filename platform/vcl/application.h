// The application object: message loop, message processing from inside
// handlers, the exception display, and the one dispatch point through which
// every event handler is entered.
#pragma once

#include <QMetaObject>
#include <functional>

#include "platform/vcl/sysutils.h"

class QObject;
class TForm;

// The sender of an event.
using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

class TApplication {
 public:
  // Needs the QApplication to exist; becomes the process's `Application`.
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  AnsiString Title;

  void Initialize() {}

  // Creates a form and fires its OnCreate once all its controls exist. The
  // first form created is the main form: closing it ends the loop.
  template <class T>
  T* CreateForm() {
    T* form = new T(nullptr);
    Register(form);
    return form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until the main form closes.
  void Run();
  // Handles every message that is waiting, then returns.
  void ProcessMessages();
  // Waits until at least one message arrives, then handles what is waiting.
  void HandleMessage();
  // Handles messages until `done` holds, testing it before each pass and
  // sleeping in the kernel while no message is waiting: the printer's
  // replies, timer ticks and the user's clicks all arrive as messages.
  void WaitUntil(const std::function<bool()>& done);
  void Terminate();

  // The application's standard box for an error that reached it.
  void ShowException(const Exception& error);

  // The full path of the running program's own file.
  AnsiString ExeName() const;

 private:
  void Register(TForm* form);

  TForm* mainForm_ = nullptr;
  // Forgets the main form when it is deleted; cut when the application goes.
  QMetaObject::Connection mainFormDeleted_;
};

extern TApplication* Application;

// Ends the process at once with the exit code; nothing else runs first.
[[noreturn]] void ExitProcess(int exitCode);

// Runs an event handler. A class-library error, or any other error, that
// escapes it is shown by the application object and goes no further.
void Dispatch(const std::function<void()>& handler);

// Runs an event's handler, when it has one, through the dispatch point.
void DispatchEvent(const TNotifyEvent& event, TObject* sender);

// Binds a form's member handler to an event: Bind(this, &TForm1::Button1Click).
template <class Form>
TNotifyEvent Bind(Form* form, void (Form::*handler)(TObject*)) {
  return [form, handler](TObject* sender) { (form->*handler)(sender); };
}
