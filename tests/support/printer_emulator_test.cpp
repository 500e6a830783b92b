#include "printer_emulator.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/comm/comm_port.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = PrinterEmulator::Clock;
using Model = PrinterEmulator::Model;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kGs = 0x1D;

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

class PrinterEmulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = comm::Open("COM3");
    ASSERT_GT(port_, 2);
  }
  void TearDown() override { comm::Close(port_); }

  void Write(const Bytes& bytes) { ASSERT_TRUE(comm::Write(port_, bytes.data(), bytes.size())); }

  // The next burst the program receives, waiting up to five seconds for it.
  Bytes NextBurst() {
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
      std::uint8_t buffer[256];
      const long n = comm::Read(port_, buffer, sizeof buffer);
      if (n != 0) return Bytes(buffer, buffer + std::max(n, 0L));
    }
    return {};
  }

  // The bursts the program receives until `count` bytes have come, or five
  // seconds pass without another burst.
  Bytes Collect(std::size_t count) {
    Bytes got;
    while (got.size() < count) {
      const Bytes burst = NextBurst();
      if (burst.empty()) break;
      got.insert(got.end(), burst.begin(), burst.end());
    }
    return got;
  }

  // What arrives within `within`, expected to be nothing.
  Bytes ReceivedWithin(std::chrono::milliseconds within) {
    EXPECT_TRUE(comm::SetReadInterval(port_, int(within.count())));
    std::uint8_t buffer[256];
    const long n = comm::Read(port_, buffer, sizeof buffer);
    EXPECT_TRUE(comm::SetReadInterval(port_, 50));
    return Bytes(buffer, buffer + std::max(n, 0L));
  }

  PrinterEmulator printer_{3};
  comm::Handle port_ = comm::kNoHandle;
};

TEST_F(PrinterEmulatorTest, RecordsWhatArrivesAndWhen) {
  Write({0x1B});
  ASSERT_TRUE(printer_.WaitForReceived(1));
  std::this_thread::sleep_for(150ms);
  Write({0x40, 0x0A});
  ASSERT_TRUE(printer_.WaitForReceived(3));
  const auto received = printer_.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(printer_.ReceivedBytes(), (Bytes{0x1B, 0x40, 0x0A}));
  EXPECT_GE(received[1].at - received[0].at, 150ms);
  EXPECT_LE(received[1].at, received[2].at);

  printer_.ClearReceived();
  EXPECT_TRUE(printer_.Received().empty());
  EXPECT_FALSE(printer_.WaitForReceived(1, 100ms));
}

TEST_F(PrinterEmulatorTest, RepliesWhenACommandEnds) {
  printer_.ReplyTo({'A', 'A'}, {'x'});
  Write({'A'});
  ASSERT_TRUE(printer_.WaitForReceived(1));
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  Write({'A'});
  EXPECT_EQ(NextBurst(), Bytes{'x'});
  // Only what came after the last answered command counts.
  Write({'A'});
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  printer_.ClearReceived();
  // Two commands in one write get two answers.
  Write({'A', 'A', 'A', 'A'});
  EXPECT_EQ(NextBurst(), (Bytes{'x', 'x'}));
}

TEST_F(PrinterEmulatorTest, LongestMatchingCommandAnswers) {
  printer_.ReplyTo({'B'}, {'1'});
  printer_.ReplyTo({'A', 'B'}, {'2'});
  Write({'A', 'B'});
  EXPECT_EQ(NextBurst(), Bytes{'2'});
  Write({'B'});
  EXPECT_EQ(NextBurst(), Bytes{'1'});
}

TEST_F(PrinterEmulatorTest, LaterRuleReplacesEarlierAndEmptyReplyIsSilent) {
  printer_.ReplyTo({0x10, 0x04}, {0x01});
  printer_.ReplyTo({0x10, 0x04}, {0x02, 0x03});
  Write({0x10, 0x04});
  EXPECT_EQ(NextBurst(), (Bytes{0x02, 0x03}));
  printer_.ReplyTo({0x10, 0x04}, {});
  Write({0x10, 0x04});
  EXPECT_TRUE(ReceivedWithin(300ms).empty());
}

TEST_F(PrinterEmulatorTest, DelayedReplyDoesNotHoldUpRecording) {
  const auto delay = 800ms;
  printer_.ReplyTo({0x1D, 0x72}, {0x00}, delay);
  Write({0x1D, 0x72});
  Write({1, 2, 3, 4, 5});
  ASSERT_TRUE(printer_.WaitForReceived(7));
  ASSERT_TRUE(comm::WaitForInput(port_));
  const auto replyArrived = Clock::now();
  EXPECT_EQ(NextBurst(), Bytes{0x00});
  const auto received = printer_.Received();
  EXPECT_GE(replyArrived - received[1].at, delay);
  EXPECT_LT(received[6].at, replyArrived);
}

TEST_F(PrinterEmulatorTest, SendPacedSpacesTheBytes) {
  const auto start = Clock::now();
  printer_.SendPaced({1, 2, 3}, 100ms);
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_EQ(Collect(3), (Bytes{1, 2, 3}));
}

TEST_F(PrinterEmulatorTest, CommandWithParametersAnswersOnceTheyAllArrive) {
  printer_.ReplyTo({'P'}, 2, [](const Bytes& p) { return Bytes{p[1], p[0]}; });
  printer_.ReplyTo({'Q'}, {'q'});
  // A parameter equal to another command is only a parameter, also when
  // the parameters come in separate writes.
  Write({'P', 'Q'});
  ASSERT_TRUE(printer_.WaitForReceived(2));
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  Write({'a', 'Q'});
  EXPECT_EQ(Collect(3), (Bytes{'a', 'Q', 'q'}));
  // Forgetting what was received drops parameters still being collected.
  Write({'P', 'b'});
  ASSERT_TRUE(printer_.WaitForReceived(6));
  printer_.ClearReceived();
  Write({'Q'});
  EXPECT_EQ(NextBurst(), Bytes{'q'});
}

// Values unlike the defaults in every field, so that an answer taken from
// the defaults or from the wrong field shows.
Model ChosenModel() {
  Model m;
  m.firmwareVersion = "ZR40 V2.10";
  m.firmwareChecksums = {0x12, 0x34, 0x56, 0x78};
  m.clock = "240229235958";
  m.coinMultiplier = 300;
  m.noteMultiplier = 5;
  m.payoutMultiplier = 0xABCD;
  m.decimals = 2;
  m.printFlags = 0x25;
  m.dateFormat = 2;
  m.coinTotal = 0x01020304;
  m.noteTotal = 7;
  m.payoutTotal = 0x10000;
  m.ticketsOut = 0xFFFFFFFF;
  return m;
}

const Bytes kChosenMultipliers = {0x2C, 0x01, 0x05, 0x00, 0xCD, 0xAB, 0x02};
const Bytes kChosenTotals = {0x04, 0x03, 0x02, 0x01, 0x07, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};

struct PrinterCase {
  const char* name;
  void (*adjust)(Model&);  // on top of the chosen model; may be null
  Bytes sent;
  Bytes answer;
};

void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

class ActAsPrinterTest : public PrinterEmulatorTest,
                         public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(ActAsPrinterTest, AnswersFromTheModel) {
  const PrinterCase& c = GetParam();
  printer_.WithModel([&](Model& m) {
    m = ChosenModel();
    if (c.adjust) c.adjust(m);
  });
  printer_.ActAsPrinter();
  Write(c.sent);
  EXPECT_EQ(Collect(c.answer.size()), c.answer);
}

std::string CaseName(const ::testing::TestParamInfo<PrinterCase>& info) { return info.param.name; }

const PrinterCase kReads[] = {
    {"CoinTicket", nullptr, {kEsc, 0xFA}, {1}},
    {"NoteTicket", nullptr, {kEsc, 0xFB}, {1}},
    {"PayoutTicket", nullptr, {kEsc, 0xFC}, {1}},
    {"DailyReport", nullptr, {kGs, 0xF0}, {1}},
    {"HistoryReport", nullptr, {kGs, 0xF1}, {1}},
    {"CoinTicketWithoutPaper", [](Model& m) { m.hasPaper = false; }, {kEsc, 0xFA}, {0}},
    {"HistoryReportWithoutPaper", [](Model& m) { m.hasPaper = false; }, {kGs, 0xF1}, {0}},
    {"FirmwareVersionPadded", nullptr, {kGs, 0xF9},
     Join({Ascii("ZR40 V2.10"), Bytes(5, 0x00), {0x12, 0x34, 0x56, 0x78}})},
    {"DateAndTime", nullptr, {kEsc, 0xF0}, Ascii("240229235958")},
    {"DateAndTimeWhenTheClockFails", [](Model& m) { m.clockFails = true; }, {kEsc, 0xF0}, {0x00}},
    {"Multipliers", nullptr, {kGs, 0xF5}, kChosenMultipliers},
    {"PrintStatusWithDateFormat", nullptr, {kGs, 0xF7}, {0x25 | 2 << 3}},
    {"SummaryReport", nullptr, {kEsc, 0xF4}, kChosenTotals},
};
INSTANTIATE_TEST_SUITE_P(Reads, ActAsPrinterTest, ::testing::ValuesIn(kReads), CaseName);

// Each command followed by a read of what it should have changed (or, for
// silent ones, of something that shows it answered nothing).
const PrinterCase kCommands[] = {
    {"FullCutIsSilent", nullptr, {kEsc, 0xF5, kGs, 0xF5}, kChosenMultipliers},
    {"PartCutIsSilent", nullptr, {kEsc, 0xF6, kGs, 0xF7}, {0x35}},
    {"MultiplierBytesThatLookLikeCommands", nullptr,
     {kGs, 0xF6, kEsc, 0xF5, kEsc, 0xF4, kGs, 0xF9, 0x03, kGs, 0xF5},
     {kEsc, 0xF5, kEsc, 0xF4, kGs, 0xF9, 0x03}},
    // 0xDA carries the date-format bits 0x18 and the unused 0x80 too.
    {"PrintStatusKeepsTheDateFormat", nullptr, {kEsc, 0xF7, 0xDA, kGs, 0xF7}, {0x42 | 2 << 3}},
    {"DateFormat", nullptr, {kEsc, 0xF9, '3', kGs, 0xF7}, {0x25 | 3 << 3}},
    {"DateFormatIgnoresABinaryValue", nullptr, {kEsc, 0xF9, 0x03, kGs, 0xF7}, {0x25 | 2 << 3}},
    {"DateAndTime", nullptr, Join({{kEsc, 0xF1}, Ascii("2512311159"), {kEsc, 0xF0}}),
     Join({{0xAA}, Ascii("251231115900")})},
    {"DateAndTimeNotDigits", nullptr, Join({{kEsc, 0xF1}, Ascii("25123111x9"), {kEsc, 0xF0}}),
     Join({{0xEE}, Ascii("240229235958")})},
    {"EraseZeroesTheTotals", nullptr, {kEsc, 0xF3, kEsc, 0xF4}, Join({{0xAA}, Bytes(16, 0x00)})},
    {"EraseFailureKeepsTheTotals", [](Model& m) { m.eraseFails = true; }, {kEsc, 0xF3, kEsc, 0xF4},
     Join({{0xEE}, kChosenTotals})},
    {"RecordSearch", nullptr, {kGs, 0xF2, 13, 5, 1, 13, 5, kEsc, kEsc, 0xF6, kGs, 0xF7},
     {0x55, 0x35}},
};
INSTANTIATE_TEST_SUITE_P(Commands, ActAsPrinterTest, ::testing::ValuesIn(kCommands), CaseName);

TEST_F(PrinterEmulatorTest, SerialNumberPrintingFollowsItsSwitch) {
  printer_.ActAsPrinter();
  printer_.WithModel([](Model& m) { m.printsSerialNumber = false; });
  std::size_t sent = 0;
  // 0x01 switches it on, 0x00 off; any other byte leaves it as it is.
  const std::pair<std::uint8_t, bool> steps[] = {{0x01, true}, {0x02, true}, {0x00, false}};
  for (const auto& [param, expected] : steps) {
    SCOPED_TRACE(int(param));
    Write({kEsc, 0xE6, param});
    sent += 3;
    ASSERT_TRUE(printer_.WaitForReceived(sent));
    EXPECT_EQ(printer_.ModelSnapshot().printsSerialNumber, expected);
  }
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
}

// A format block is answered once all its 268 bytes are in, also when bytes
// inside it look like other commands, and kept whole.
TEST_F(PrinterEmulatorTest, FormatBlocksAreAnsweredAndKept) {
  printer_.ActAsPrinter();
  Bytes coin{kEsc, 0xFD, 0x2A, 0x00, 0x00};
  for (int i = 0; coin.size() < 268; ++i) coin.push_back(i % 3 == 0 ? kGs : std::uint8_t(0xF9 - i % 2 * 5));
  Write(coin);
  EXPECT_EQ(NextBurst(), Bytes{0xAA});
  printer_.WithModel([](Model& m) { m.formatAnswer = 0x55; });
  Bytes payout(268, 0x00);
  payout[0] = kEsc;
  payout[1] = 0xFF;
  Write(payout);
  EXPECT_EQ(NextBurst(), Bytes{0x55});
  EXPECT_EQ(printer_.ModelSnapshot().formatBlocks, (std::vector<Bytes>{coin, payout}));
}

// A logo's header and rows are each answered once in; the rows are data,
// however much they look like commands.
TEST_F(PrinterEmulatorTest, LogosAreAcknowledgedRowByRowAndKept) {
  printer_.ActAsPrinter();
  const Bytes header{kGs, 0xF8, 0x60, 0x00};
  Bytes row1(48, 0x00);
  row1[0] = kGs;
  row1[1] = 0xF9;
  const Bytes row2(48, 0xFF);
  Write(header);
  EXPECT_EQ(NextBurst(), Bytes{0x42});
  Write(row1);
  EXPECT_EQ(NextBurst(), Bytes{0x42});
  Write(row2);
  EXPECT_EQ(NextBurst(), Bytes{0xAB});
  EXPECT_EQ(printer_.ModelSnapshot().logos, (std::vector<Bytes>{Join({header, row1, row2})}));

  // Without the finish the last row is acknowledged like the others; an empty
  // logo is finished at once.
  printer_.WithModel([](Model& m) { m.logoFinishes = false; });
  Write({kGs, 0xFA, 0x30, 0x00});
  EXPECT_EQ(NextBurst(), Bytes{0x42});
  Write(row2);
  EXPECT_EQ(NextBurst(), Bytes{0x42});
  printer_.WithModel([](Model& m) { m.logoFinishes = true; });
  Write({kGs, 0xF4, 0x00, 0x00});
  EXPECT_EQ(NextBurst(), Bytes{0xAB});

  printer_.WithModel([](Model& m) { m.logoAcknowledges = false; });
  Write({kGs, 0xF4, 0x30, 0x00});
  Write(row2);
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  EXPECT_EQ(printer_.ModelSnapshot().logos.size(), 4u);
}

// The dates asked for come back with the flag and decimals, then each day's
// totals little-endian and the serial-number trailer; or a status alone.
TEST_F(PrinterEmulatorTest, RecordSearchesAnswerWithTheReport) {
  printer_.ActAsPrinter();
  printer_.WithModel([](Model& m) {
    m.recordReport.status.reset();
    m.recordReport.decimals = 2;
    m.recordReport.days = {{0x01020304, 5, 6, 0x0708}, {1, 2, 3, 4}};
  });
  const Bytes search{kGs, 0xF2, 13, 5, 7, 13, 5, 8};
  const Bytes report = Join({{13, 5, 7, 13, 5, 8, 1, 2},
                             {0x04, 0x03, 0x02, 0x01, 5, 0, 0, 0, 6, 0, 0, 0, 0x08, 0x07},
                             {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0},
                             {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}});
  Write(search);
  EXPECT_EQ(Collect(report.size()), report);

  // The rest of a cut answer never comes: the next burst is the next answer.
  printer_.WithModel([](Model& m) { m.recordReport.cutAfter = 20; });
  Write(search);
  EXPECT_EQ(NextBurst(), Bytes(report.begin(), report.begin() + 20));

  printer_.WithModel([](Model& m) { m.recordReport.status = 0x55; });
  Write(search);
  EXPECT_EQ(NextBurst(), Bytes{0x55});
}

// The time `bytes` bytes take at 2400 baud, ten bits each.
std::chrono::microseconds LineTime(std::size_t bytes) { return std::chrono::microseconds(bytes * 10'000'000 / 2400); }

// The serial-number mode on a line set as the tool sets it.
class SerialNumberModeTest : public PrinterEmulatorTest {
 protected:
  void SetUp() override {
    PrinterEmulatorTest::SetUp();
    ASSERT_TRUE(comm::ApplyMode(port_, "2400,N,8,1"));
    printer_.ActAsSerialNumberPrinter();
  }

  static inline const Bytes kPreamble = {0x1B, 0x53, 0x4E};
  static inline const Bytes kRead = Join({kPreamble, {0x51}});
  static inline const Bytes kDigits = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
  static inline const Bytes kWrite = Join({kPreamble, {0x49}, kDigits, {0x00}});
};

TEST_F(SerialNumberModeTest, AFrameHoldsHeaderDigitsFillerAndTheirSum) {
  const Bytes header = {0x02, 0x53, 0x4E, 0x24, 0x5A, 0x52};
  const Bytes frame = PrinterEmulator::SerialNumberFrame(kDigits, 0x10);
  ASSERT_EQ(frame.size(), 36u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 18), Join({header, kDigits}));
  EXPECT_EQ(Bytes(frame.begin() + 18, frame.end() - 1), Bytes(17, 0x10));
  // 0x02 + 0x53 + 0x4E + 0x24 + 0x5A + 0x52 + 48 + 17 * 0x10 = 0x2B3.
  EXPECT_EQ(frame.back(), 0xB3);

  const Bytes badHeader = PrinterEmulator::SerialNumberFrame(kDigits, 0x10, PrinterEmulator::FrameFault::Header);
  EXPECT_NE(badHeader[1], 0x53);
  EXPECT_EQ(badHeader.back(), std::uint8_t(0xB3 + badHeader[1] - 0x53));
  EXPECT_EQ(PrinterEmulator::SerialNumberFrame(kDigits, 0x10, PrinterEmulator::FrameFault::Checksum).back(), 0xB4);
}

// A request counts once it has come twice; the answer goes out at the line's
// pace.
TEST_F(SerialNumberModeTest, AReadSentTwiceIsAnsweredOnceAtTheLinePace) {
  Write(kRead);
  ASSERT_TRUE(printer_.WaitForReceived(4));
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  const auto sent = Clock::now();
  Write(kRead);
  const Bytes answer = Collect(36);
  EXPECT_GE(Clock::now() - sent, LineTime(36));
  EXPECT_EQ(answer, PrinterEmulator::SerialNumberFrame(printer_.ModelSnapshot().serialNumber));
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
}

struct AnswerCase {
  const char* name;
  PrinterEmulator::SerialNumberAnswer answer;
  // Line time and gaps the answer takes at the least.
  std::chrono::microseconds atLeast;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SerialNumberAnswerTest : public SerialNumberModeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SerialNumberAnswerTest, ReadsAreAnsweredAsTheModelSays) {
  const PrinterEmulator::SerialNumberAnswer& answer = GetParam().answer;
  printer_.WithModel([&](Model& m) { m.readAnswer = answer; });
  const Bytes frame = PrinterEmulator::SerialNumberFrame(printer_.ModelSnapshot().serialNumber, 0x00, answer.fault);
  const Bytes expected = answer.frames == 2 ? Join({frame, frame}) : frame;
  const auto sent = Clock::now();
  Write(Join({kRead, kRead}));
  EXPECT_EQ(Collect(expected.size()), expected);
  EXPECT_GE(Clock::now() - sent, GetParam().atLeast);
}

using Fault = PrinterEmulator::FrameFault;
const AnswerCase kAnswers[] = {
    {"OneFrameInOneBurst", {1, {}, Fault::None}, LineTime(36)},
    {"OneFrameSplitTwentySixteen", {1, {20}, Fault::None}, LineTime(36) + 100ms},
    {"TwoFramesInOneBurst", {2, {72}, Fault::None}, LineTime(72)},
    {"TwoFramesInTwoBursts", {2, {36}, Fault::None}, LineTime(72) + 100ms},
    {"BadHeader", {1, {}, Fault::Header}, LineTime(36)},
    {"BadChecksum", {1, {}, Fault::Checksum}, LineTime(36)},
};
INSTANTIATE_TEST_SUITE_P(Answers, SerialNumberAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialNumberModeTest, AWriteSentTwiceTakesTheDigitsAndIsAnsweredWithTwoFrames) {
  Write(Join({kWrite, kWrite}));
  const Bytes frame = PrinterEmulator::SerialNumberFrame(kDigits);
  EXPECT_EQ(Collect(72), Join({frame, frame}));
  EXPECT_EQ(printer_.ModelSnapshot().serialNumber, kDigits);
  EXPECT_EQ(printer_.ModelSnapshot().serialNumberWrites, std::vector<Bytes>{kDigits});

  // A copy that differs from the request is not taken.
  Bytes other = kWrite;
  other[5] = 0;
  Write(Join({kWrite, other}));
  ASSERT_TRUE(printer_.WaitForReceived(68));
  EXPECT_TRUE(ReceivedWithin(200ms).empty());
  EXPECT_EQ(printer_.ModelSnapshot().serialNumberWrites.size(), 1u);
}

// Off 2400 baud with one stop bit the printer makes nothing of a request.
TEST_F(SerialNumberModeTest, StaysSilentOnOtherLineSettings) {
  for (const char* mode : {"38400,N,8,1", "2400,N,8,2"}) {
    SCOPED_TRACE(mode);
    printer_.ClearReceived();
    ASSERT_TRUE(comm::ApplyMode(port_, mode));
    Write(Join({kRead, kRead}));
    ASSERT_TRUE(printer_.WaitForReceived(8));
    EXPECT_TRUE(ReceivedWithin(300ms).empty());
  }
}

TEST(PrinterEmulatorSetupTest, NothingEchoesBeforeTheProgramOpensTheLine) {
  PrinterEmulator printer(3);
  printer.Send({'h', 'e', 'l', 'l', 'o', '\r', '\n'});
  EXPECT_FALSE(printer.WaitForReceived(1, 200ms));
}

TEST(PrinterEmulatorSetupTest, PointsComDirAtItsLinkAndRestoresIt) {
  for (const char* previous : {static_cast<const char*>(nullptr), "/previous/ports"}) {
    SCOPED_TRACE(previous ? previous : "unset");
    if (previous) {
      setenv("ZR40_COM_DIR", previous, 1);
    } else {
      unsetenv("ZR40_COM_DIR");
    }
    std::string comDir;
    {
      PrinterEmulator printer(7);
      comDir = printer.ComDir();
      ASSERT_NE(std::getenv("ZR40_COM_DIR"), nullptr);
      EXPECT_EQ(std::getenv("ZR40_COM_DIR"), comDir);
      EXPECT_EQ(fs::read_symlink(fs::path(comDir) / "com7"), printer.DevicePath());
    }
    EXPECT_FALSE(fs::exists(comDir));
    const char* restored = std::getenv("ZR40_COM_DIR");
    if (previous) {
      ASSERT_NE(restored, nullptr);
      EXPECT_STREQ(restored, previous);
    } else {
      EXPECT_EQ(restored, nullptr);
    }
  }
  unsetenv("ZR40_COM_DIR");
}

}  // namespace
