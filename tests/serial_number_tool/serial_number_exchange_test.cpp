// Read and Write end to end: the requests on the line and the printer's
// answers, against the printer emulator on COM2.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/serial_number_tool/tool_fixture.h"
#include "tests/support/pacing.h"
#include "tests/support/port_writes.h"

using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

using Fault = PrinterEmulator::FrameFault;

const Bytes kPreamble = {0x1B, 0x53, 0x4E};
const Bytes kReadRequest = {0x1B, 0x53, 0x4E, 0x51};
const Bytes kDigits = {2, 0, 1, 3, 0, 5, 0, 7, 0, 0, 4, 2};
const std::string kShown = "201305070042";

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes Frame(const Bytes& digits = kDigits) { return PrinterEmulator::SerialNumberFrame(digits); }

// The tool with its port open on the emulator, nothing sent yet.
class ExchangeTest : public ToolTest {
 protected:
  ExchangeTest() {
    ChoosePort(2);
    EXPECT_EQ(PortOpen, 1);
    ClearPortWrites();
  }

  static void Read() { Form1->Button1->click(); }
  static void Write(const char* entry) {
    Form1->Edit1->SetText(entry);
    Form1->Button2->click();
  }
  // Waits until the printer has had the request and its copy.
  void AwaitRequest(std::size_t length) { ASSERT_TRUE(printer.WaitForReceived(2 * length)); }
  // Sends a burst and waits until it has been gathered.
  static bool SendAndGather(PrinterEmulator& printer, const Bytes& burst, std::uint8_t countAfter) {
    printer.Send(burst);
    return RunUntil([countAfter] { return ReceiveCount == countAfter; });
  }
};

// Each request goes out twice, one byte per write; the copy follows the
// request's last byte at once, every other byte after the printer's pause.
void ExpectSentTwice(const std::vector<PortWrite>& writes, const Bytes& request) {
  ASSERT_EQ(writes.size(), 2 * request.size());
  EXPECT_EQ(WrittenBytes(writes), Join({request, request}));
  const std::vector<PortWrite> first(writes.begin(), writes.begin() + long(request.size()));
  const std::vector<PortWrite> copy(writes.begin() + long(request.size()), writes.end());
  EXPECT_TRUE(PacedAtLeast(first, 10ms));
  EXPECT_TRUE(PacedAtLeast(copy, 10ms));
  EXPECT_LT(copy.front().at - first.back().at, 10ms) << "a pause between the request and its copy";
}

TEST_F(ExchangeTest, ReadSendsItsRequestTwice) {
  Form1->Edit1->SetText("999999999999");
  Form1->Label2->SetCaption("finish writing");
  Read();
  ExpectSentTwice(PortWrites(), kReadRequest);
  EXPECT_EQ(Entry(), "");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(PendingReadSerialNumber, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

// The digit values are the characters' codes minus '0', letters too.
TEST_F(ExchangeTest, WriteSendsTheDigitValuesOfTheEntryTwice) {
  Write("2013050700AB");
  const Bytes request = Join({kPreamble, {0x49, 2, 0, 1, 3, 0, 5, 0, 7, 0, 0, 0x11, 0x12, 0x00}});
  ExpectSentTwice(PortWrites(), request);
  EXPECT_EQ(PendingWriteSerialNumber, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(ExchangeTest, AWriteOfFewerThanTwelveCharactersSendsNothing) {
  Write("20130507004");
  EXPECT_TRUE(PortWrites().empty());
  EXPECT_EQ(Status(), kShortEntryMessage);
  EXPECT_EQ(PendingWriteSerialNumber, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  Write("");
  EXPECT_TRUE(PortWrites().empty());
}

TEST_F(ExchangeTest, AReadShowsThePrintersNumber) {
  printer.ActAsSerialNumberPrinter();
  Read();
  ASSERT_TRUE(RunUntil([this] { return Entry() == kShown; }));
  EXPECT_EQ(PendingReadSerialNumber, 0);
  EXPECT_EQ(ReceiveCount, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(ReceiveIdleTicks, 0u);
}

TEST_F(ExchangeTest, AReadAnsweredInTwoBurstsIsTakenAfterTheSecond) {
  Read();
  AwaitRequest(4);
  const Bytes frame = Frame();
  ASSERT_TRUE(SendAndGather(printer, Bytes(frame.begin(), frame.begin() + 20), 20));
  EXPECT_EQ(Entry(), "");
  printer.Send(Bytes(frame.begin() + 20, frame.end()));
  ASSERT_TRUE(RunUntil([this] { return Entry() == kShown; }));
  EXPECT_EQ(PendingReadSerialNumber, 0);
}

TEST_F(ExchangeTest, TwoFramesInOneBurstLeaveTheReadPending) {
  Read();
  AwaitRequest(4);
  ASSERT_TRUE(SendAndGather(printer, Join({Frame(), Frame()}), 72));
  EXPECT_EQ(Entry(), "");
  EXPECT_EQ(PendingReadSerialNumber, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

class SpoiltAnswerTest : public ExchangeTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SpoiltAnswerTest, IsIgnoredAndKeptUntilTheLimit) {
  printer.ActAsSerialNumberPrinter();
  printer.WithModel([](PrinterEmulator::Model& m) { m.readAnswer.fault = GetParam(); });
  Read();
  ASSERT_TRUE(RunUntil([] { return ReceiveCount == 36; }));
  RunFor(100ms);
  EXPECT_EQ(ReceiveCount, 36);
  EXPECT_EQ(Entry(), "");
  EXPECT_EQ(PendingReadSerialNumber, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Faults, SpoiltAnswerTest, ::testing::Values(Fault::Header, Fault::Checksum),
                         [](const auto& info) { return info.param == Fault::Header ? "BadHeader" : "BadChecksum"; });

// A late reply is still taken once the limit has dropped the partial one,
// since the flag stays set.
TEST_F(ExchangeTest, AfterTheLimitACompleteFrameIsStillTaken) {
  Read();
  AwaitRequest(4);
  const Bytes frame = Frame();
  ASSERT_TRUE(SendAndGather(printer, Bytes(frame.begin(), frame.begin() + 20), 20));
  Tick(30);
  EXPECT_EQ(ReceiveCount, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(PendingReadSerialNumber, 1);
  printer.Send(frame);
  ASSERT_TRUE(RunUntil([this] { return Entry() == kShown; }));
  EXPECT_EQ(PendingReadSerialNumber, 0);
}

TEST_F(ExchangeTest, AWriteFinishesOnTheSecondFrame) {
  printer.ActAsSerialNumberPrinter();
  Write("987654321012");
  ASSERT_TRUE(RunUntil([this] { return Status() == "finish writing"; }));
  EXPECT_EQ(PendingWriteSerialNumber, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(printer.ModelSnapshot().serialNumberWrites, (std::vector<Bytes>{{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}}));
}

TEST_F(ExchangeTest, AWriteAnsweredWithOneFrameStaysPending) {
  printer.ActAsSerialNumberPrinter();
  printer.WithModel([](PrinterEmulator::Model& m) { m.writeAnswer.frames = 1; });
  Write("987654321012");
  ASSERT_TRUE(RunUntil([] { return ReceiveCount == 36; }));
  RunFor(100ms);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(PendingWriteSerialNumber, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
}

// A read that got no answer takes the write's first frame as its own.
TEST_F(ExchangeTest, AStaleReadTakesTheWritesFirstFrame) {
  Read();
  AwaitRequest(4);
  printer.ClearReceived();
  Write("987654321012");
  AwaitRequest(17);
  printer.Send(Frame());
  ASSERT_TRUE(RunUntil([this] { return Entry() == kShown; }));
  EXPECT_EQ(ReceiveCount, 36);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(PendingWriteSerialNumber, 1);
  printer.Send(Frame());
  ASSERT_TRUE(RunUntil([this] { return Status() == "finish writing"; }));
  EXPECT_EQ(PendingReadSerialNumber, 0);
  EXPECT_EQ(PendingWriteSerialNumber, 0);
}

// A burst longer than the space left behind the gathered bytes fills the
// buffer to its end and no further; the rest comes as the next burst.
TEST_F(ExchangeTest, ABurstLongerThanTheSpaceLeftIsReadInParts) {
  Read();
  AwaitRequest(4);
  ASSERT_TRUE(SendAndGather(printer, Bytes(200, 0x11), 200));
  constexpr std::uint8_t kCountAfter = (200 + 30000) % 256;
  // The line holds only part of it: the rest goes out while the program reads.
  std::thread sender([this] { printer.Send(Bytes(30000, 0x22)); });
  const bool gathered = RunUntil([] { return ReceiveCount == kCountAfter; });
  sender.join();
  ASSERT_TRUE(gathered);
  RunFor(100ms);
  EXPECT_EQ(ReceiveCount, kCountAfter);
  EXPECT_EQ(PendingReadSerialNumber, 1);
}

}  // namespace
