#include "tests/support/qt_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

namespace {
ScriptedDialogs* scripted = nullptr;
}

void ScriptedDialogs::Message(const AnsiString& text, const AnsiString&, MessageKind) {
  // Also on stderr, where a test of a process that ends can look for it.
  std::fprintf(stderr, "message box: %s\n", text.c_str());
  messages.push_back(text);
  if (whileMessageShown) whileMessageShown();
}

bool ScriptedDialogs::ChooseFile(const FileDialogRequest& request, AnsiString& chosen) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return false;
  const std::optional<std::string> answer = fileAnswers.front();
  fileAnswers.pop_front();
  if (!answer) return false;
  chosen = *answer;
  return true;
}

ScriptedDialogs& Scripted() { return *scripted; }

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  // A short timer bounds each wait for the next event.
  QTimer wake;
  wake.start(5);
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > deadline.count()) return false;
    Application->HandleMessage();
  }
  return true;
}

void RunFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  RunUntil([&] { return clock.elapsed() >= duration.count(); }, duration + std::chrono::seconds(1));
}

std::vector<std::string> MemoLines(const TMemo& memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < memo.Lines.Count(); ++i) lines.push_back(memo.Lines[i]);
  return lines;
}

void ChooseComboItem(TComboBox& combo, int index) {
  combo.setCurrentIndex(index);
  emit combo.activated(index);
}

void FocusComboBox(TComboBox& combo) {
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
  QWheelEvent notch(at, combo.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&combo, &notch);
}

TemporaryWorkingDirectory::TemporaryWorkingDirectory() : previous_(QDir::currentPath()) {
  QTemporaryDir dir;
  dir.setAutoRemove(false);
  path_ = dir.path().toStdString();
  QDir::setCurrent(dir.path());
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
  QDir::setCurrent(previous_);
  QDir(QString::fromStdString(path_)).removeRecursively();
}

// Every test of windows runs offscreen with the application object made and
// the scripted dialogs installed, as the programs' own main() would set up.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QApplication qt(argc, argv);
  TApplication application;
  auto dialogs = std::make_unique<ScriptedDialogs>();
  scripted = dialogs.get();
  SetDialogService(std::move(dialogs));
  return RUN_ALL_TESTS();
}
