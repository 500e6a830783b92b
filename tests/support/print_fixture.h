// The main program as a test starts it: in a fresh working directory with
// comm.ini, the printer emulator on COM3, the forms created as at start-up
// and the main window shown.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/main_window.h"
#include "console/print_program.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"

class PrintTest : public ::testing::Test {
 protected:
  explicit PrintTest(bool withCommIni = true) {
    if (withCommIni) std::ofstream("comm.ini");
    Scripted().messages.clear();
    CreatePrintForms();
    Form1->Show();
  }

  std::vector<std::string> Lines() const { return MemoLines(*Form1->Memo1); }
  // Chooses "COM n" in the COM combo box as the user does.
  void ChoosePort(int number) { ChooseComboItem(*Form1->ComboBox1, number - 1); }

  TemporaryWorkingDirectory directory;
  PrinterEmulator printer{3};
};
