// What the benchmarks share: the main program started offscreen in a scratch
// folder with the printer emulator on COM3.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

#include "bench/bench_loop.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "link/protocol_state.h"
#include "platform/vcl/application.h"
#include "printer_emulator.h"

class BenchProgram : private OffscreenPlatform {
 public:
  // Creates the forms as at start-up and chooses COM 3.
  BenchProgram(int& argc, char** argv) : qt_(argc, argv) {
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
  QApplication qt_;
  TApplication application_;
  QTemporaryDir folder_;
};

