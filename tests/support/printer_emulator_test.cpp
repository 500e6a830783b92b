#include "printer_emulator.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/comm/comm_port.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = PrinterEmulator::Clock;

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
  Bytes got;
  while (got.size() < 3) {
    const Bytes burst = NextBurst();
    if (burst.empty()) break;
    got.insert(got.end(), burst.begin(), burst.end());
  }
  EXPECT_EQ(got, (Bytes{1, 2, 3}));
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
