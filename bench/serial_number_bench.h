// The serial-number tool started offscreen in a scratch folder with the
// emulator on COM2 acting as a printer in its serial-number mode, the port
// chosen.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench/bench_loop.h"
#include "platform/vcl/application.h"
#include "printer_emulator.h"
#include "serial_number_tool/serial_number_tool.h"

class SerialNumberBench : private OffscreenPlatform {
 public:
  SerialNumberBench(int& argc, char** argv) : qt_(argc, argv) {
    QDir::setCurrent(folder_.path());
    printer.ActAsSerialNumberPrinter();
    Form1 = Application->CreateForm<TForm1>();
    Form1->Show();
    Form1->ComboBox1->setCurrentIndex(1);
    emit Form1->ComboBox1->activated(1);
  }

  PrinterEmulator printer{2};

 private:
  QApplication qt_;
  TApplication application_;
  QTemporaryDir folder_;
};
