/*
 * Holds the single application object in the global Application, makes the first registered form
 * the main form, and runs the Qt event loop until the program quits it. Every handler goes through
 * Dispatch, which turns an escaping error into the application's error box. Dispatch and
 * ShowException go through Application, so a TApplication must exist, after the QApplication,
 * before any handler runs.
 */
#include "platform/vcl/application.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
  Application = this;
  // The main form alone decides when the loop ends.
  QApplication::setQuitOnLastWindowClosed(false);
  // The default title is the executable's bare file name: a program at /opt/app/tool gets the
  // title tool.
  Title = FromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

TApplication::~TApplication() {
  // Cutting the connection keeps its lambda, which holds this, from running after the application
  // is gone.
  QObject::disconnect(mainFormDeleted_);
  if (Application == this) Application = nullptr;
}

void TApplication::Register(TForm* form) {
  if (mainForm_ == nullptr) {
    mainForm_ = form;
    // A main form deleted before the application (as tests do) is forgotten,
    // so the next form created becomes the main form.
    mainFormDeleted_ = QObject::connect(form, &QObject::destroyed, [this, form] {
      if (mainForm_ == form) mainForm_ = nullptr;
    });
  }
  // The form becomes main before OnCreate runs, and the handler goes through Dispatch, so its
  // error shows in a box instead of leaving CreateForm.
  DispatchEvent(form->OnCreate, form);
}

void TApplication::Run() {
  if (mainForm_ != nullptr) mainForm_->Show();
  QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::WaitUntil(const std::function<bool()>& done) {
  while (!done()) HandleMessage();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::ShowException(const Exception& error) {
  Dialogs().Message(error.Text(), ToQString(Title), MessageKind::Error);
}

AnsiString TApplication::ExeName() const { return FileNameFromQString(QCoreApplication::applicationFilePath()); }

void ExitProcess(int exitCode) {
  std::fflush(nullptr);
  // _Exit skips destructors and atexit handlers, so stdio buffers are flushed first or their
  // pending output would be lost.
  std::_Exit(exitCode);
}

void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (const std::exception& error) {
    Application->ShowException(Exception(error.what()));
  } catch (...) {
    Application->ShowException(Exception("Unknown error"));
  }
}

void DispatchEvent(const TNotifyEvent& event, TObject* sender) {
  // Capturing by reference holds because Dispatch runs the handler before returning.
  if (event) Dispatch([&] { event(sender); });
}
