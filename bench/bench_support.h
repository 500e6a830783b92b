// What the benchmarks share: the main program started in a scratch folder
// with the printer emulator on COM3.
#pragma once

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

#include "console/main_window.h"
#include "console/print_program.h"
#include "link/protocol_state.h"
#include "printer_emulator.h"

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

  // The printer announces itself and answers like a ZR40; returns once it
  // is found.
  void FindPrinter() {
    printer.ActAsPrinter();
    printer.AnswerSymbolQuery(PrinterEmulator::SymbolSet::Extended);
    printer.Announce();
    RunLoopUntil([] { return PrinterReady == 1; });
  }

  // Sends a command `count` times, each once the one before has ended, and
  // gives the time from its first to its last byte as the printer saw them,
  // shortest first.
  std::vector<double> ByteSpans(int count, const std::function<void()>& send) {
    std::vector<double> spans;
    for (int i = 0; i < count; ++i) {
      printer.ClearReceived();
      send();
      RunLoopUntil([] { return PrinterBusy == 0; });
      const auto received = printer.Received();
      spans.push_back(std::chrono::duration<double, std::milli>(received.back().at - received.front().at).count());
    }
    std::sort(spans.begin(), spans.end());
    return spans;
  }

  PrinterEmulator printer{3};

 private:
  QTemporaryDir folder_;
};

