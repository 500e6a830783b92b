// Printer detection end to end: the announcement, the symbol-set query the
// program sends, and the picker that the answer (or its absence) shows.
#include <gmock/gmock.h>

#include "link/protocol_state.h"
#include "tests/support/pacing.h"
#include "tests/support/print_fixture.h"

using ::testing::ElementsAre;

namespace {

using DetectionTest = PrintTest;

TEST_F(DetectionTest, TheExtendedAnswerShowsTheTwentySymbolPicker) {
  printer.AnswerSymbolQuery(PrinterEmulator::SymbolSet::Extended);
  ClearPortWrites();
  // ClearPortWrites comes before ChoosePort so that PortWrites holds only this test's writes,
  // which PacedAtLeast then checks for gaps of at least 10 ms.
  ChoosePort(3);
  printer.Announce();
  ASSERT_TRUE(RunUntil([] { return PrinterReady == 1; }));
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", "", "ZR-40K is online ."));
  // The symbol-set query, 0x1B 0xA0, is the only thing the program sends to the printer here.
  EXPECT_EQ(printer.ReceivedBytes(), (Bytes{0x1B, 0xA0}));
  EXPECT_TRUE(PacedAtLeast(PortWrites(), std::chrono::milliseconds(10)));
  EXPECT_TRUE(Form1->GroupBox4->isVisible());
  EXPECT_FALSE(Form1->GroupBox5->isVisible());
  EXPECT_TRUE(Form1->CheckBox4->isEnabled());
}

TEST_F(DetectionTest, WithoutAnAnswerTheEighteenSymbolPickerComesAfterFourTicks) {
  printer.AnswerSymbolQuery(PrinterEmulator::SymbolSet::Unanswered);
  ChoosePort(3);
  printer.Announce();
  ASSERT_TRUE(RunUntil([] { return PrinterState == Online; }));
  // Waits until both query bytes have reached the printer, so the Timer3 ticks below are counted
  // from after the query went out.
  ASSERT_TRUE(printer.WaitForReceived(2));
  // Three ticks leave PrinterReady at 0; only the fourth sets it to 1 and shows GroupBox5 instead
  // of GroupBox4.
  for (int tick = 0; tick < 3; ++tick) Timer3Timer(nullptr);
  EXPECT_EQ(PrinterReady, 0);
  Timer3Timer(nullptr);
  EXPECT_EQ(PrinterReady, 1);
  EXPECT_FALSE(Form1->GroupBox4->isVisible());
  EXPECT_TRUE(Form1->GroupBox5->isVisible());
  EXPECT_TRUE(Form1->CheckBox4->isEnabled());
}

}  // namespace
