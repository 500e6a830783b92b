// What the tests of windows and handlers share: the scripted dialogs that the
// test main installs, and ways to run the event loop until something happens.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"

class TComboBox;
class TMemo;
class QWidget;

// Records every message box and answers file dialogs from a queue (an empty
// answer, or none queued, cancels).
class ScriptedDialogs : public DialogService {
 public:
  void Message(const QString& text, const QString& caption, MessageKind kind) override;
  bool ChooseFile(const FileDialogRequest& request, AnsiString& chosen) override;

  std::vector<std::string> messages;  // UTF-8, as shown
  std::vector<FileDialogRequest> fileRequests;
  std::deque<std::optional<std::string>> fileAnswers;
  // Runs inside each message box, as a modal box's own loop would run code.
  std::function<void()> whileMessageShown;
};

// The scripted dialogs the test main installed.
ScriptedDialogs& Scripted();

// While it lives, file dialogs are the program's own Qt ones, which a test
// answers with FileDialogAnswer; message boxes are still the scripted ones.
class QtFileDialogsInstalled {
 public:
  QtFileDialogsInstalled();
  ~QtFileDialogsInstalled();
  QtFileDialogsInstalled(const QtFileDialogsInstalled&) = delete;
  QtFileDialogsInstalled& operator=(const QtFileDialogsInstalled&) = delete;

 private:
  std::unique_ptr<DialogService> scripted_;
};

// Answers the next real file dialog as a person does: types the name into its
// file-name box and presses Enter. Keeps what the dialog offered before.
class FileDialogAnswer : public QObject {
 public:
  explicit FileDialogAnswer(QString name);
  bool answered = false;
  QString offeredFolder;     // the folder the dialog showed
  QString offeredName;       // what stood in its file-name box
  QStringList shownFilters;  // the file types its list showed
  QStringList nameFilters;   // what it filtered by

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  QString name_;
};

// Runs the event loop until `done` holds or the deadline passes; returns
// whether it held.
bool RunUntil(const std::function<bool()>& done,
              std::chrono::milliseconds deadline = std::chrono::seconds(5));
// Runs the event loop for a while.
void RunFor(std::chrono::milliseconds duration);

std::vector<std::string> MemoLines(const TMemo& memo);

// Types the text into the widget as a keyboard sends it, one key a character,
// whatever the character (QTest's own typing takes ASCII only).
void TypeText(QWidget& widget, const QString& text);

// Picks an item of a combo box as the user does with the mouse.
void ChooseComboItem(TComboBox& combo, int index);
// Tabs into a combo box, which selects its text.
void FocusComboBox(TComboBox& combo);
// Types the text into a combo box that it first tabs into.
void TypeIntoComboBox(TComboBox& combo, const char* text);
// Turns the mouse wheel one notch over a combo box's arrow.
void TurnWheelOver(TComboBox& combo);

// A fresh empty folder that is the current directory until the test ends.
class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory();
  ~TemporaryWorkingDirectory();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  QString previous_;
};
