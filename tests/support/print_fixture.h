// The main program as a test starts it: in a fresh working directory, with
// the printer emulator on COM3, the process-wide state of a fresh start, the
// PC clock held at a known instant, the forms created as at start-up and the
// main window shown. The once-a-second timers never tick by themselves: tests
// call their handlers, so that no tick depends on how fast the machine is.
// The end of each test releases the port, stops its receive thread and
// removes the forms, so that the next test of the same process starts afresh.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/about_box.h"
#include "console/logo.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "link/main_window_controls.h"
#include "link/rs232_thread.h"
#include "link/serial_port.h"
#include "preview/preview_window.h"
#include "tests/support/link_state.h"
#include "tests/support/local_time.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"
#include "tests/support/receive_thread.h"
#include "tests/support/unwritten_fifo.h"

// What stands at "comm.ini" in the folder the program starts in.
enum class CommIni { File, Missing, Folder, Fifo };

class PrintTest : public ::testing::Test {
 protected:
  // The PC clock while a test runs, unless the test sets its own.
  static std::time_t StartTime() { return LocalTimeAt(2013, 5, 7, 14, 3, 59); }

  explicit PrintTest(CommIni commIni = CommIni::File) {
    if (commIni == CommIni::File) std::ofstream("comm.ini");
    if (commIni == CommIni::Folder) std::filesystem::create_directory("comm.ini");
    if (commIni == CommIni::Fifo) commIniFifo.emplace(directory.Path() + "/comm.ini");
    Scripted() = ScriptedDialogs();
    SetCurrentTime(StartTime());
    ResetLinkState();
    for (int slot : {1, 2, 3}) LogoSlotOf(slot).height = 0;
    BmpDataSize = 0;
    CreatePrintForms();
    for (TTimer* timer : {Form1->Timer2, Form1->Timer3}) timer->SetInterval(kNeverMs);
    Form1->Show();
  }

  ~PrintTest() override {
    StopReceiveThread(ReceiveThread);
    delete AboutBox;
    delete Form3;
    delete Form1;
    AboutBox = nullptr;
    Form3 = nullptr;
    Form1 = nullptr;
    Window = {};
    SetCurrentTime(std::nullopt);
  }

  std::vector<std::string> Lines() const { return MemoLines(*Form1->Memo1); }
  // Chooses "COM n" in the COM combo box as the user does.
  void ChoosePort(int number) { ChooseComboItem(*Form1->ComboBox1, number - 1); }

  TemporaryWorkingDirectory directory;
  PrinterEmulator printer{3};
  // With CommIni::Fifo: the FIFO at comm.ini.
  std::optional<UnwrittenFifo> commIniFifo;

 private:
  static constexpr int kNeverMs = 24 * 60 * 60 * 1000;
};
