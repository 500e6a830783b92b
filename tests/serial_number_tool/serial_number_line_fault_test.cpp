// Faults on the serial-number tool's line through the printer emulator: the
// printer end vanishing while idle and in every phase of a read and a write,
// and random bytes while idle and in each wait. The tool stays up, its
// receive thread waits in the kernel while the line is gone, it shows nothing
// that no valid reply brought, and its idle limit drops what was gathered.
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <ostream>
#include <random>
#include <string>

#include "serial_number_tool/serial_number_frames.h"
#include "tests/serial_number_tool/tool_fixture.h"
#include "tests/support/line_faults.h"

using namespace std::chrono_literals;

namespace {

constexpr std::size_t kReadRequest = 4;
constexpr std::size_t kWriteRequest = 17;
const Bytes kDigits = {2, 0, 1, 3, 0, 5, 0, 7, 0, 0, 4, 2};
const std::string kShown = "201305070042";

enum class Request { Read, Write };

// The tool with its port open on the emulator, which stays silent unless
// the test answers.
class LineFaultTest : public ToolTest {
 protected:
  LineFaultTest() {
    ChoosePort(2);
    EXPECT_EQ(PortOpen, 1);
  }

  static void Start(Request request) {
    if (request == Request::Write) Form1->Edit1->SetText("987654321012");
    (request == Request::Read ? Form1->Button1 : Form1->Button2)->click();
  }
  static std::size_t Length(Request request) { return request == Request::Read ? kReadRequest : kWriteRequest; }
  static int Pending(Request request) {
    return request == Request::Read ? PendingReadSerialNumber : PendingWriteSerialNumber;
  }

  // Nothing came that a valid reply would have brought: no "finish
  // writing", and after a read no number.
  void ExpectNothingShown(Request request) {
    if (request == Request::Read) {
      EXPECT_EQ(Entry(), "");
    }
    EXPECT_EQ(Status(), "");
  }

  // The idle limit has dropped the gathered bytes and stopped Timer1; the
  // request's flag stays set, as only a valid reply clears it.
  void ExpectDroppedAtTheLimit() {
    Tick(static_cast<int>(kReceiveIdleLimit));
    EXPECT_EQ(ReceiveCount, 0);
    EXPECT_FALSE(Form1->Timer1->Enabled());
  }

  // A read with the printer answering one valid frame.
  void ExpectAReadWorks() {
    printer.ClearReceived();
    Start(Request::Read);
    ASSERT_TRUE(printer.WaitForReceived(2 * kReadRequest));
    printer.Send(PrinterEmulator::SerialNumberFrame(kDigits));
    EXPECT_TRUE(RunUntil([this] { return Entry() == kShown; }));
    EXPECT_EQ(PendingReadSerialNumber, 0);
  }
};

// Where the line goes: after `sentBefore` bytes of the request and its copy
// have reached the printer, and with the first `gathered` bytes of a valid
// frame in.
struct Phase {
  const char* name;
  Request request;
  std::size_t sentBefore;
  std::size_t gathered;
};

const Phase kPhases[] = {
    {"Idle", Request::Read, 0, 0},
    {"SendingARead", Request::Read, 3, 0},
    {"AwaitingARead", Request::Read, 2 * kReadRequest, 0},
    {"InTheMiddleOfAReadsAnswer", Request::Read, 2 * kReadRequest, 20},
    {"SendingAWrite", Request::Write, 10, 0},
    {"AwaitingAWrite", Request::Write, 2 * kWriteRequest, 0},
    {"AfterAWritesFirstFrame", Request::Write, 2 * kWriteRequest, 36},
};

// Names the phase in the test's listing.
void PrintTo(const Phase& phase, std::ostream* out) { *out << phase.name; }

class LineGoneTest : public LineFaultTest, public ::testing::WithParamInterface<Phase> {};

// The line comes back as a new device under the same name. The port is
// opened once per run, so the tool still holds the one that hung up: a
// request after it reaches no printer and brings nothing.
TEST_P(LineGoneTest, StaysUpWithoutCpuAndShowsNothing) {
  const Phase& phase = GetParam();
  if (phase.sentBefore == 0) {
    printer.HangUp();
    Start(phase.request);
  } else {
    auto hangUp = std::async(std::launch::async, [&] {
      EXPECT_TRUE(printer.WaitForReceived(phase.sentBefore));
      if (phase.gathered == 0) printer.HangUp();
    });
    Start(phase.request);
    hangUp.get();
    if (phase.gathered > 0) {
      const Bytes frame = PrinterEmulator::SerialNumberFrame(kDigits);
      printer.Send(Bytes(frame.begin(), frame.begin() + static_cast<long>(phase.gathered)));
      ASSERT_TRUE(RunUntil([&] { return ReceiveCount == phase.gathered; }));
      printer.HangUp();
    }
  }
  ExpectTheReceiveThreadWaits();
  EXPECT_EQ(Pending(phase.request), 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  ExpectNothingShown(phase.request);
  ExpectDroppedAtTheLimit();

  printer.Reconnect();
  printer.ClearReceived();
  printer.ActAsSerialNumberPrinter();
  Start(phase.request);
  EXPECT_FALSE(printer.WaitForReceived(1, 300ms));
  ExpectNothingShown(phase.request);
  EXPECT_EQ(Pending(phase.request), 1);
  ExpectDroppedAtTheLimit();
}

INSTANTIATE_TEST_SUITE_P(Phases, LineGoneTest, ::testing::ValuesIn(kPhases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Garbage on the line ------------------------------------------------

// Bursts of one byte, of the receive buffer's size and longer than it.
const std::size_t kBurstSizes[] = {1, ReceiveBuffer.size(), ReceiveBuffer.size() + 1000};

class GarbageTest : public LineFaultTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SendGarbage(std::size_t size) { ::SendGarbage(printer, random, size); }

  std::mt19937 random{15};
};

// No valid reply is made of random bytes: nothing is shown, the limit drops
// what was gathered, and the next real read shows the printer's number.
TEST_P(GarbageTest, LeavesNothingBeyondTheLimit) {
  const std::string wait = GetParam();
  for (const std::size_t size : kBurstSizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    Form1->Edit1->SetText("");
    const Request request = wait == "Write" ? Request::Write : Request::Read;
    if (wait != "Idle") {
      printer.ClearReceived();
      Start(request);
      ASSERT_TRUE(printer.WaitForReceived(2 * Length(request)));
    }
    SendGarbage(size);
    ExpectNothingShown(request);
    ExpectDroppedAtTheLimit();
    ExpectAReadWorks();
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, GarbageTest, ::testing::Values("Idle", "Read", "Write"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
