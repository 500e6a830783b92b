// The printer link without a port or a main window: the controls the link
// writes to, the state of a fresh start with leftovers in the receive buffer,
// and bursts fed straight to the decoder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/main_window_controls.h"
#include "link/protocol_state.h"
#include "link/reply_decoder.h"
#include "platform/vcl/controls.h"
#include "tests/support/link_state.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    Window = {&memo, &timer2, &timer3, &groupBox4, &groupBox5, &checkBox4, &gauge};
    groupBox4.hide();
    groupBox5.hide();
    checkBox4.setEnabled(false);
    PortHandle = comm::kNoHandle;
    ResetLinkState();
  }
  ~LinkTest() override { Window = {}; }

  void Burst(const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), ReceiveBuffer.begin());
    DecodeBurst(bytes.size());
  }
  std::vector<std::string> Lines() const { return MemoLines(memo); }
  void Tick2(int times) {
    for (int i = 0; i < times; ++i) Timer2Timer(nullptr);
  }
  void Tick3(int times) {
    for (int i = 0; i < times; ++i) Timer3Timer(nullptr);
  }
  // The printer found, online and its symbol set known.
  void MakeReady() {
    PrinterState = Online;
    PrinterReady = 1;
  }

  QWidget parent;
  TMemo memo{&parent};
  TTimer timer2{nullptr};
  TTimer timer3{nullptr};
  TGroupBox groupBox4{&parent};
  TGroupBox groupBox5{&parent};
  TCheckBox checkBox4{&parent};
  TCGauge gauge{&parent};
};
