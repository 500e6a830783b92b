// The serial link end to end: the COM choice, the port, the byte writer and
// the receive thread, against the printer emulator on a pseudo-terminal.
#include <gmock/gmock.h>
#include <termios.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <thread>

#include "link/reply_decoder.h"
#include "link/serial_port.h"
#include "link/write_byte.h"
#include "tests/support/pacing.h"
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

// What a user does over the COM box, and the port that it opens, if any.
struct PortChoiceCase {
  const char* name;
  std::function<void(TComboBox&)> act;
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const PortChoiceCase& row) { return out << row.name; }

// Types the text into the box and presses Enter.
std::function<void(TComboBox&)> TypedAndEntered(const char* text) {
  return [text](TComboBox& box) {
    TypeIntoComboBox(box, text);
    QTest::keyClick(&box, Qt::Key_Return);
  };
}

const PortChoiceCase kPortChoices[] = {
    {"WheelNotchChoosesNothing", TurnWheelOver, {}},
    {"TypedTextLeftBehindChoosesNothing",
     [](TComboBox& box) {
       TypeIntoComboBox(box, "COM 3");
       Form1->Memo1->setFocus();
     },
     {}},
    {"TypedTextAndEnterChoose", TypedAndEntered("COM 3"), {"COM3  open now", ""}},
    {"TypedNameWithoutTheBlankAndEnterChoose", TypedAndEntered("COM3"), {"COM3  open now", ""}},
    {"TypedNameInSmallLettersAndEnterChoose", TypedAndEntered("com 3"), {"COM3  open now", ""}},
    {"TypedNameOfNoPortAndEnterChoosesNothing", TypedAndEntered("COM31"), {}},
    {"ArrowKeyChooses",
     [](TComboBox& box) {
       FocusComboBox(box);
       QTest::keyClick(&box, Qt::Key_Down);
     },
     {"can't open  COM1", ""}},
};

class PortChoiceTest : public PrintTest, public ::testing::WithParamInterface<PortChoiceCase> {};

TEST_P(PortChoiceTest, OnlyAPickOrTheKeyboardOpensAPort) {
  const PortChoiceCase& row = GetParam();
  row.act(*Form1->ComboBox1);
  EXPECT_EQ(Lines(), row.lines);
  EXPECT_EQ(Form1->ComboBox1->isEnabled(), row.lines.empty());
  EXPECT_EQ(PortHandle == comm::kNoHandle, row.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(UserActions, PortChoiceTest, ::testing::ValuesIn(kPortChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, OpenPortWhileOpenDoesNothing) {
  ChoosePort(3);
  const comm::Handle open = PortHandle;
  OpenPort();
  EXPECT_EQ(PortHandle, open);
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", ""));
}

TEST_F(SerialLinkTest, BytesWrittenArriveExactlyOnePerWrite) {
  ChoosePort(3);
  ClearPortWrites();
  const Bytes sent = {0x1B, 0xA0, 0x0A, 0x0D, 0x00, 0xFF, 0x11, 0x13, 0x26};
  for (std::uint8_t byte : sent) {
    WriteByte(byte);
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(printer.WaitForReceived(sent.size()));
  EXPECT_EQ(printer.ReceivedBytes(), sent);
  EXPECT_EQ(WrittenBytes(PortWrites()), sent);
  EXPECT_TRUE(PacedAtLeast(PortWrites(), 10ms));
}

// The decoder reads each burst into ReceiveBuffer from its first byte. The
// second burst goes out once the first has been decoded, so more than 50 ms
// of quiet lie between them: it reads its date from its own byte 2 and from
// bytes 3 and 4 that the first burst left behind.
TEST_F(SerialLinkTest, APauseOverFiftyMillisecondsSplitsTheBursts) {
  ChoosePort(3);
  printer.Send({0x77, 0x33, 0x00, 0x0C, 0x1F});
  ASSERT_TRUE(RunUntil([this] { return Lines().size() == 4; }));
  printer.Send({0x77, 0x44, 0x15});
  ASSERT_TRUE(RunUntil([this] { return Lines().size() == 6; }));
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", "", "Renew records finished .", "",
                                   "Records full! Last record date : 2021/12/31", ""));
}

// Bytes 10 ms apart are one burst: the renewal's date is read whole.
TEST_F(SerialLinkTest, BytesWithShortGapsArriveAsOneBurst) {
  ChoosePort(3);
  printer.SendPaced({0x77, 0x11, 0x05, 0x03, 0x0C}, 10ms);
  ASSERT_TRUE(RunUntil([this] { return Lines().size() == 5; }));
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", "", "Renew records now :", "Last erase date : 2005/03/12", "1"));
}

}  // namespace
