// The gathering and checking of the printer's serial-number replies, burst by
// burst, without a port: each burst lands in ReceiveBuffer at ReceiveCount,
// as the read of a decode puts it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "serial_number_tool/serial_number_exchange.h"
#include "tests/serial_number_tool/tool_fixture.h"
#include "tests/support/printer_emulator.h"

namespace {

using Fault = PrinterEmulator::FrameFault;

const Bytes kDigits = {2, 0, 1, 3, 0, 5, 0, 7, 0, 0, 4, 2};
const std::string kShown = "201305070042";

Bytes Frame(Fault fault = Fault::None) { return PrinterEmulator::SerialNumberFrame(kDigits, 0x00, fault); }

// A valid frame whose checksum, the sum of its first 35 bytes, is `sum`.
Bytes FrameSumming(std::uint8_t sum) {
  for (int filler = 0; filler < 256; ++filler) {
    Bytes frame = PrinterEmulator::SerialNumberFrame(kDigits, std::uint8_t(filler));
    if (frame.back() == sum) return frame;
  }
  ADD_FAILURE() << "no filler sums to " << int(sum);
  return {};
}

Bytes Twice(const Bytes& frame) {
  Bytes both = frame;
  both.insert(both.end(), frame.begin(), frame.end());
  return both;
}

Bytes Part(const Bytes& bytes, std::size_t from, std::size_t to) { return Bytes(bytes.begin() + from, bytes.begin() + to); }

// One burst and what the decode makes of it.
struct Step {
  Bytes burst;
  std::optional<std::string> shown;
  bool writeFinished;
  std::uint8_t countAfter;
};

struct DecodeCase {
  const char* name;
  int readPending, writePending;
  std::vector<Step> steps;
  int readPendingAfter, writePendingAfter;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  DecodeTest() { ResetToolState(); }
};

TEST_P(DecodeTest, GathersAndChecksAsTheRulesSay) {
  const DecodeCase& c = GetParam();
  PendingReadSerialNumber = c.readPending;
  PendingWriteSerialNumber = c.writePending;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("burst " + std::to_string(i + 1));
    const Step& step = c.steps[i];
    std::copy(step.burst.begin(), step.burst.end(), ReceiveBuffer.begin() + ReceiveCount);
    const BurstOutcome outcome = DecodeBurst(step.burst.size());
    EXPECT_EQ(outcome.serialNumber, step.shown);
    EXPECT_EQ(outcome.writeFinished, step.writeFinished);
    EXPECT_EQ(int(ReceiveCount), int(step.countAfter));
  }
  EXPECT_EQ(PendingReadSerialNumber, c.readPendingAfter);
  EXPECT_EQ(PendingWriteSerialNumber, c.writePendingAfter);
}

const DecodeCase kCases[] = {
    {"ReadOneFrameInOneBurst", 1, 0, {{Frame(), kShown, false, 0}}, 0, 0},
    {"ReadSplitTwentySixteen", 1, 0, {{Part(Frame(), 0, 20), {}, false, 20}, {Part(Frame(), 20, 36), kShown, false, 0}}, 0, 0},
    // Byte 71 is compared with the sum of bytes 0 to 70, three times the
    // frame's sum: equal only for a sum of 0 or 128.
    {"ReadTwoFramesInOneBurstStaysPending", 1, 0, {{Twice(Frame()), {}, false, 72}}, 1, 0},
    {"ReadTwoFramesSummingZero", 1, 0, {{Twice(FrameSumming(0)), kShown, false, 0}}, 0, 0},
    {"ReadTwoFramesSumming128", 1, 0, {{Twice(FrameSumming(128)), kShown, false, 0}}, 0, 0},
    {"ReadDigitsAboveNineShowAsTheirCharacters", 1, 0,
     {{PrinterEmulator::SerialNumberFrame({1, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 17}), "1000000009:A", false, 0}}, 0, 0},
    {"ReadBadHeaderIgnored", 1, 0, {{Frame(Fault::Header), {}, false, 36}}, 1, 0},
    {"ReadBadChecksumIgnored", 1, 0, {{Frame(Fault::Checksum), {}, false, 36}}, 1, 0},
    // The ignored frame's bytes stay in front of the next one.
    {"ReadGoodFrameBehindABadOneIgnored", 1, 0, {{Frame(Fault::Checksum), {}, false, 36}, {Frame(), {}, false, 72}}, 1, 0},
    {"WriteOneFrameStaysPending", 0, 1, {{Frame(), {}, false, 36}}, 0, 1},
    {"WriteTwoFrames", 0, 1, {{Frame(), {}, false, 36}, {Frame(), {}, true, 0}}, 0, 0},
    {"WriteTwoFramesInOneBurst", 0, 1, {{Twice(Frame()), {}, true, 0}}, 0, 0},
    {"WriteBadHeaderIgnored", 0, 1, {{Twice(Frame(Fault::Header)), {}, false, 72}}, 0, 1},
    {"WriteBadFirstChecksumIgnored", 0, 1, {{Frame(Fault::Checksum), {}, false, 36}, {Frame(), {}, false, 72}}, 0, 1},
    // A read left pending takes the write's first frame; the same burst then
    // counts for the write, which the second frame completes.
    {"StaleReadTakesTheWritesFirstFrame", 1, 1, {{Frame(), kShown, false, 36}, {Frame(), {}, true, 0}}, 0, 0},
    {"BothPendingCountABurstTwice", 1, 1, {{Part(Frame(), 0, 20), {}, false, 40}}, 1, 1},
    {"CountWrapsAt256", 1, 0, {{Bytes(200, 0x11), {}, false, 200}, {Bytes(100, 0x11), {}, false, 44}}, 1, 0},
    {"NothingPendingGathersNothing", 0, 0, {{Frame(), {}, false, 0}}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Bursts, DecodeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
