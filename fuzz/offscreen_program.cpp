/*
 * Brings up a program without a display for the fuzz targets. StartOffscreenProgram makes the Qt
 * application and the application object once and installs SilentDialogs, which drop every message
 * and answer every file dialog with the name last given to AnswerFileDialogsWith.
 * StartOffscreenLink builds on that with controls for the link, and WriteInputFile hands each
 * input to code that reads files.
 */
#include "fuzz/offscreen_program.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "link/port_handle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/sysutils.h"

namespace {

// The name each file dialog answers with; it is kept across runs until AnswerFileDialogsWith sets
// another.
std::string answer;

class SilentDialogs : public DialogService {
 public:
  void Message(const QString&, const QString&, MessageKind) override {}
  // Always reports a choice, so the handler behind the dialog goes on with the set name.
  bool ChooseFile(const FileDialogRequest&, AnsiString& chosen) override {
    chosen = answer;
    return true;
  }
};

}  // namespace

void StartOffscreenProgram() {
  // The application object marks the setup as done, so every later call returns here.
  if (Application != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  new TApplication;
  SetDialogService(std::make_unique<SilentDialogs>());
}

void AnswerFileDialogsWith(const std::string& fileName) { answer = fileName; }

void StartOffscreenLink() {
  StartOffscreenProgram();
  // Made once, so the controls and their parent stay for the whole fuzzing process.
  static QWidget* parent = new QWidget;
  static const MainWindowControls controls = {new TMemo(parent),     new TTimer(nullptr),     new TTimer(nullptr),
                                              new TGroupBox(parent), new TGroupBox(parent), new TCheckBox(parent),
                                              new TCGauge(parent)};
  Window = controls;
  PortHandle = comm::kNoHandle;
  SetCurrentTime(0);
}

std::string WriteInputFile(const char* target, const unsigned char* data, std::size_t size) {
  // One path per target and process, so each run overwrites the previous run's file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            (std::string("zr40-") + target + "-" + std::to_string(getpid()))).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}
