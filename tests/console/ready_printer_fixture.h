// The main program with the emulator acting as a printer that has been
// detected: online, its symbol set known, nothing received yet.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "link/protocol_state.h"
#include "platform/vcl/forms.h"
#include "tests/support/port_writes.h"
#include "tests/support/print_fixture.h"

class ReadyPrinterTest : public PrintTest {
 protected:
  ReadyPrinterTest() {
    printer.ActAsPrinter();
    printer.AnswerSymbolQuery(PrinterEmulator::SymbolSet::Extended);
    ChoosePort(3);
    printer.Announce();
    EXPECT_TRUE(RunUntil([] { return PrinterReady == 1; }));
    printer.ClearReceived();
    ClearPortWrites();
    linesBefore = Lines().size();
  }
  // Chooses a menu item or presses a button, as the user does.
  static void Choose(const char* control) {
    if (auto* item = Form1->findChild<TMenuItem*>(control)) {
      item->trigger();
    } else {
      Form1->findChild<TButton*>(control)->click();
    }
  }

  // The lines added since the printer was found.
  std::vector<std::string> NewLines() const {
    const std::vector<std::string> lines = Lines();
    return {lines.begin() + static_cast<long>(std::min(linesBefore, lines.size())), lines.end()};
  }

  // Runs until the request under way has ended and `count` new lines stand.
  bool AwaitEnd(std::size_t count) {
    return RunUntil([&] { return PrinterBusy == 0 && NewLines().size() >= count; });
  }

  std::size_t linesBefore = 0;
};
