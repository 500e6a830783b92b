/*
 * Provides a test main that runs Qt offscreen, makes the application object and installs
 * ScriptedDialogs as the dialog service, keeping the service it replaced in qtDialogs.
 * QtFileDialogsInstalled swaps in a service that sends message boxes to the scripted object and
 * file choices to that kept service, and puts the scripted one back when it ends. FileDialogAnswer
 * polls on a timer for the modal file dialog such a choice opens, records what it offered and
 * answers it. RunUntil and RunFor drive the application's message handling while a test waits, and
 * the remaining helpers type, focus, pick and scroll as a user does.
 */
#include "tests/support/qt_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

namespace {
// Set by main before any test runs; Scripted() and QtFileDialogs dereference it unchecked.
ScriptedDialogs* scripted = nullptr;
// The program's own dialogs, which the scripted ones replaced.
std::unique_ptr<DialogService> qtDialogs;

// The program's own file dialogs with the scripted message boxes.
class QtFileDialogs : public DialogService {
 public:
  void Message(const QString& text, const QString& caption, MessageKind kind) override {
    scripted->Message(text, caption, kind);
  }
  bool ChooseFile(const FileDialogRequest& request, AnsiString& chosen) override {
    return qtDialogs->ChooseFile(request, chosen);
  }
};
}  // namespace

// Only the text is recorded; caption and kind are dropped.
void ScriptedDialogs::Message(const QString& text, const QString&, MessageKind) {
  const std::string shown = text.toStdString();
  // Also on stderr, where a test of a process that ends can look for it.
  std::fprintf(stderr, "message box: %s\n", shown.c_str());
  messages.push_back(shown);
  // Runs after the text is recorded, so the hook already sees the message in messages.
  if (whileMessageShown) whileMessageShown();
}

bool ScriptedDialogs::ChooseFile(const FileDialogRequest& request, AnsiString& chosen) {
  fileRequests.push_back(request);
  // Both an empty queue and a queued nullopt cancel and leave chosen as it was; the request is
  // recorded either way.
  if (fileAnswers.empty()) return false;
  const std::optional<std::string> answer = fileAnswers.front();
  fileAnswers.pop_front();
  if (!answer) return false;
  chosen = *answer;
  return true;
}

ScriptedDialogs& Scripted() { return *scripted; }

// Holds the scripted service that SetDialogService hands back, so the destructor can reinstall it.
QtFileDialogsInstalled::QtFileDialogsInstalled() : scripted_(SetDialogService(std::make_unique<QtFileDialogs>())) {}

QtFileDialogsInstalled::~QtFileDialogsInstalled() { SetDialogService(std::move(scripted_)); }

// The 5 ms timer starts at construction, so the object must exist before the call that opens the
// dialog.
FileDialogAnswer::FileDialogAnswer(QString name) : name_(std::move(name)) { startTimer(5); }

// The dialog runs its own loop, in which this timer keeps looking for it.
void FileDialogAnswer::timerEvent(QTimerEvent* event) {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  auto* nameBox = dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  // Keeps ticking until a visible file dialog with its name box is the active modal widget;
  // killing the timer next makes it answer only one dialog.
  if (nameBox == nullptr || !dialog->isVisible()) return;
  killTimer(event->timerId());
  offeredFolder = dialog->directory().absolutePath();
  offeredName = nameBox->text();
  if (const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
    for (int i = 0; i < types->count(); ++i) shownFilters << types->itemText(i);
  }
  nameFilters = dialog->nameFilters();
  nameBox->setFocus();
  nameBox->setText(name_);
  // Return in the name box accepts the dialog and ends its loop.
  QTest::keyClick(nameBox, Qt::Key_Return);
  answered = true;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  // A short timer bounds each wait for the next event.
  QTimer wake;
  wake.start(5);
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    // The deadline is checked before each handled message, so done() is always tried at least
    // once.
    if (clock.elapsed() > deadline.count()) return false;
    Application->HandleMessage();
  }
  return true;
}

void RunFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  // The extra second keeps RunUntil's own deadline from stopping the run before the duration is
  // up.
  RunUntil([&] { return clock.elapsed() >= duration.count(); }, duration + std::chrono::seconds(1));
}

std::vector<std::string> MemoLines(const TMemo& memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < memo.Lines.Count(); ++i) lines.push_back(memo.Lines[i]);
  return lines;
}

void TypeText(QWidget& widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A high surrogate followed by its partner goes out as one two-unit string, so a character
    // beyond the BMP is one key; the increment below skips its second unit.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
    i += length - 1;
  }
}

void ChooseComboItem(TComboBox& combo, int index) {
  combo.setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated; emitting it reaches the handlers a user's pick
  // would.
  emit combo.activated(index);
}

void FocusComboBox(TComboBox& combo) {
  // Focus is only given within the active window, so the window is made active first.
  QApplication::setActiveWindow(combo.window());
  combo.setFocus(Qt::TabFocusReason);
  combo.lineEdit()->selectAll();
}

void TypeIntoComboBox(TComboBox& combo, const char* text) {
  FocusComboBox(combo);
  QTest::keyClicks(&combo, text);
  EXPECT_EQ(combo.currentText().toStdString(), text);
}

void TurnWheelOver(TComboBox& combo) {
  // Over the arrow, beside the edit part.
  const QPointF at(combo.width() - 4, combo.height() / 2);
  // An angle delta of -120 is one standard notch, turning down.
  QWheelEvent notch(at, combo.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&combo, &notch);
}

TemporaryWorkingDirectory::TemporaryWorkingDirectory() : previous_(QDir::currentPath()) {
  QTemporaryDir dir;
  // Auto-remove is off so the folder outlives this local QTemporaryDir; the destructor removes it.
  dir.setAutoRemove(false);
  path_ = dir.path().toStdString();
  QDir::setCurrent(dir.path());
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
  // The old folder is restored before the temporary one is removed.
  QDir::setCurrent(previous_);
  QDir(QString::fromStdString(path_)).removeRecursively();
}

// Every test of windows runs offscreen with the application object made and
// the scripted dialogs installed, as the programs' own main() would set up.
int main(int argc, char** argv) {
  // Must be set before QApplication is made, when the platform is chosen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  // This style re-runs the binary, through this main, for each death test instead of forking a
  // process already running Qt.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QApplication qt(argc, argv);
  TApplication application;
  auto dialogs = std::make_unique<ScriptedDialogs>();
  scripted = dialogs.get();
  // The replaced service is kept for QtFileDialogs to hand file choices to.
  qtDialogs = SetDialogService(std::move(dialogs));
  return RUN_ALL_TESTS();
}
