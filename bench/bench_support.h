// What the benchmarks share: the main program started in a scratch folder
// with the printer emulator on COM3.
#pragma once

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>

#include "console/main_window.h"
#include "console/print_program.h"
#include "printer_emulator.h"

class BenchProgram {
 public:
  // Creates the forms as at start-up and chooses COM 3.
  BenchProgram() {
    QDir::setCurrent(folder_.path());
    std::ofstream("comm.ini");
    CreatePrintForms();
    Form1->Show();
    Form1->ComboBox1->setCurrentIndex(2);
    emit Form1->ComboBox1->activated(2);
  }

  PrinterEmulator printer{3};

 private:
  QTemporaryDir folder_;
};

inline void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Handles messages until `done` holds.
inline void RunLoopUntil(const std::function<bool()>& done) {
  QTimer wake;
  wake.start(5);
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
