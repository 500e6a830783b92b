// The serial-number tool as a test starts it: in a fresh working directory,
// with the printer emulator on COM2 (or the port a test names), the
// process-wide state of a fresh start (the receive buffer holding a known
// leftover pattern), its window created as at start-up and shown. Timer1
// never ticks by itself: tests call its handler. The end of each test
// releases the port, stops its receive thread and removes the window, so that
// the next test of the same process starts afresh.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "serial_number_tool/serial_number_exchange.h"
#include "serial_number_tool/serial_number_tool.h"
#include "tests/support/leftover_bytes.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"
#include "tests/support/receive_thread.h"

inline void ResetToolState() {
  PortHandle = comm::kNoHandle;
  PortName = nullptr;
  PortSettings = nullptr;
  PortOpen = 0;
  ReceiveIdleTicks = 0;
  ReceiveCount = 0;
  PendingReadSerialNumber = 0;
  PendingWriteSerialNumber = 0;
  FillWithLeftovers(ReceiveBuffer);
}

class ToolTest : public ::testing::Test {
 protected:
  explicit ToolTest(int comNumber = 2) : printer(comNumber) {
    Scripted() = ScriptedDialogs();
    ResetToolState();
    Form1 = Application->CreateForm<TForm1>();
    designedTimerInterval = Form1->Timer1->Interval();
    Form1->Timer1->SetInterval(kNeverMs);
    Form1->Show();
  }

  ~ToolTest() override {
    StopReceiveThread(ReceiveThread);
    delete Form1;
    Form1 = nullptr;
  }

  // Chooses "COM n" in the COM combo box as the user does.
  void ChoosePort(int number) { ChooseComboItem(*Form1->ComboBox1, number - 1); }
  void Tick(int times) {
    for (int i = 0; i < times; ++i) Form1->Timer1Timer(Form1->Timer1);
  }
  std::string Entry() const { return Form1->Edit1->Text(); }
  std::string Status() const { return Form1->Label2->Caption(); }

  TemporaryWorkingDirectory directory;
  PrinterEmulator printer;
  int designedTimerInterval = 0;

 private:
  static constexpr int kNeverMs = 24 * 60 * 60 * 1000;
};
