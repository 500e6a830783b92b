// The serial link end to end: the COM choice, the port, the byte writer and
// the receive thread, against the printer emulator on a pseudo-terminal.
#include <gmock/gmock.h>
#include <termios.h>

#include <thread>

#include "link/reply_decoder.h"
#include "link/serial_port.h"
#include "link/write_byte.h"
#include "tests/support/print_fixture.h"

using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

using SerialLinkTest = PrintTest;

TEST_F(SerialLinkTest, ChoosingAnExistingPortOpensItAt38400N81AndLocksTheChoice) {
  ChoosePort(3);
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", ""));
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  EXPECT_STREQ(PortName, "COM3");
  ASSERT_GT(PortHandle, 2);

  termios settings{};
  ASSERT_EQ(tcgetattr(PortHandle, &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B38400);
  EXPECT_EQ(settings.c_cflag & CSTOPB, 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(SerialLinkTest, ChoosingAMissingPortLogsItAndLeavesNoPort) {
  ChoosePort(5);
  EXPECT_THAT(Lines(), ElementsAre("can't open  COM5", ""));
  EXPECT_EQ(PortHandle, comm::kInvalidHandle);
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  WriteByte(0x1B);
  RunFor(50ms);
  EXPECT_TRUE(printer.ReceivedBytes().empty());
}

TEST_F(SerialLinkTest, OpenPortWhileOpenDoesNothing) {
  ChoosePort(3);
  const comm::Handle open = PortHandle;
  OpenPort();
  EXPECT_EQ(PortHandle, open);
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", ""));
}

TEST_F(SerialLinkTest, BytesWrittenArriveExactlyOnePerWrite) {
  ChoosePort(3);
  const Bytes sent = {0x1B, 0xA0, 0x0A, 0x0D, 0x00, 0xFF, 0x11, 0x13, 0x26};
  for (std::uint8_t byte : sent) {
    WriteByte(byte);
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(printer.WaitForReceived(sent.size()));
  EXPECT_EQ(printer.ReceivedBytes(), sent);
  // Each byte went out on its own, paced by the caller.
  const auto received = printer.Received();
  EXPECT_GE(received.back().at - received.front().at, 70ms);
}

// The decoder reads each burst into ReceiveBuffer from its first byte, so the
// buffer shows where one burst ended and the next began.
TEST_F(SerialLinkTest, APauseOverFiftyMillisecondsSplitsTheBursts) {
  ChoosePort(3);
  printer.Send({1, 2, 3});
  RunFor(120ms);
  printer.Send({4, 5});
  ASSERT_TRUE(RunUntil([] { return ReceiveBuffer[0] == 4; }));
  EXPECT_THAT((Bytes{ReceiveBuffer.begin(), ReceiveBuffer.begin() + 4}), ElementsAre(4, 5, 3, 0));
}

TEST_F(SerialLinkTest, BytesWithShortGapsArriveAsOneBurst) {
  ChoosePort(3);
  printer.SendPaced({1, 2, 3, 4, 5}, 10ms);
  ASSERT_TRUE(RunUntil([] { return ReceiveBuffer[4] == 5; }));
  RunFor(100ms);
  EXPECT_THAT((Bytes{ReceiveBuffer.begin(), ReceiveBuffer.begin() + 6}), ElementsAre(1, 2, 3, 4, 5, 0));
}

}  // namespace
