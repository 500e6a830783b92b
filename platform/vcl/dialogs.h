// Message boxes and file dialogs. They all go through one service, so that
// tests can install a scripted one that records and answers them.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/vcl/sysutils.h"

enum class MessageKind { Plain, Information, Error };
enum class FileDialogKind { Open, Save, OpenPicture };

struct FileDialogRequest {
  FileDialogKind kind;
  AnsiString filter;      // "description|pattern|description|pattern..."
  AnsiString fileName;    // the name last chosen, offered again
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // A modal box with one OK button, its text as shown.
  virtual void Message(const QString& text, const QString& caption, MessageKind kind) = 0;
  // A modal file dialog. Returns the name the user chose or typed, as the
  // file system's bytes, or false when the dialog was cancelled.
  virtual bool ChooseFile(const FileDialogRequest& request, AnsiString& chosen) = 0;
};

// The service in use: real Qt dialogs unless another was installed.
DialogService& Dialogs();
// Installs a service; returns the one it replaces.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service);

// A modal box with the application's title and one OK button.
void ShowMessage(const AnsiString& text);
void MessageBox(const AnsiString& text, MessageKind kind);

// The file dialogs of a form: each remembers the name last chosen.
class TOpenDialog : public QObject {
 public:
  explicit TOpenDialog(QObject* owner, FileDialogKind kind = FileDialogKind::Open) : QObject(owner), kind_(kind) {}
  AnsiString Filter;
  AnsiString DefaultExt;  // added to a chosen name that has no extension
  AnsiString FileName;
  // Shows the dialog; true when a file was chosen (then in FileName).
  bool Execute();

 private:
  FileDialogKind kind_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(QObject* owner) : TOpenDialog(owner, FileDialogKind::Save) {}
};

class TOpenPictureDialog : public TOpenDialog {
 public:
  explicit TOpenPictureDialog(QObject* owner) : TOpenDialog(owner, FileDialogKind::OpenPicture) {}
};
