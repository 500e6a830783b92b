// Faults on the serial line through the printer emulator: the printer end
// vanishing in every phase of an exchange, and random bytes in every reply
// wait. The program stays up, costs no CPU while the line is gone, and the
// reply time-out ends what was under way.
#include <gmock/gmock.h>

#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "console/logo.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using namespace std::chrono_literals;

namespace {

double CpuMilliseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The CPU the process spends per second beside its main thread (the receive
// thread above all) while the main thread's event loop runs idle, as the
// program's own loop does. The idle loop itself is not what a dead line
// costs, and under the sanitizers it alone comes near the limit.
double CpuMsPerSecondBesideTheMainThread(std::chrono::milliseconds duration) {
  // What was queued before (paints after a long send) is not the idle cost.
  QCoreApplication::processEvents();
  const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  const double mainStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
  QEventLoop idle;
  QTimer::singleShot(duration, &idle, &QEventLoop::quit);
  idle.exec();
  const double mainMs = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  const double besideMs = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - mainMs;
  const double seconds = double(duration.count()) / 1000.0;
  ::testing::Test::RecordProperty("main_thread_cpu_ms_per_second", std::to_string(mainMs / seconds));
  ::testing::Test::RecordProperty("other_threads_cpu_ms_per_second", std::to_string(besideMs / seconds));
  return besideMs / seconds;
}

constexpr auto kLineGoneFor = 2s;
constexpr double kIdleCpuMsPerSecond = 5.0;

class LineFaultTest : public ReadyPrinterTest {
 protected:
  // Ninety ticks of the reply time-out, while it runs.
  static void TimeOut() {
    for (int tick = 0; tick < 90 && Form1->Timer2->Enabled(); ++tick) Timer2Timer(nullptr);
  }

  static void ExpectNothingPending() {
    for (const std::int32_t* pending : PendingRequestSet) EXPECT_EQ(*pending, 0);
    EXPECT_EQ(PrinterBusy, 0);
  }

  void ExpectGaveUp() {
    EXPECT_THAT(NewLines(), IsSupersetOf({"Timeout Detect : 90 sec", "Communication Error !!"}));
    ExpectNothingPending();
    EXPECT_EQ(PrinterState, NotOnline);
  }

  // The line comes back as a new device under the same name: the program
  // still holds the one that hung up, so the printer's announcement does
  // not reach it.
  void ExpectAnnouncementUnseenOnTheNewLine() {
    printer.Reconnect();
    printer.Announce();
    RunFor(300ms);
    EXPECT_EQ(PrinterState, NotOnline);
  }

  // Hangs the line up once the printer has received `count` bytes, while
  // the main thread sends.
  std::future<void> HangUpAfter(std::size_t count) {
    return std::async(std::launch::async, [this, count] {
      EXPECT_TRUE(printer.WaitForReceived(count));
      printer.HangUp();
    });
  }
};

TEST_F(LineFaultTest, GoneWhileIdle) {
  printer.HangUp();
  EXPECT_LT(CpuMsPerSecondBesideTheMainThread(kLineGoneFor), kIdleCpuMsPerSecond);
  Choose("ReadFirmwareVersion");
  EXPECT_EQ(PendingReadFirmwareVersion, 1);
  TimeOut();
  ExpectGaveUp();
  ExpectAnnouncementUnseenOnTheNewLine();
}

TEST_F(LineFaultTest, GoneInAReplyWait) {
  printer.ReplyTo({0x1D, 0xF9}, Bytes{});
  Choose("ReadFirmwareVersion");
  ASSERT_TRUE(printer.WaitForReceived(2));
  printer.HangUp();
  EXPECT_LT(CpuMsPerSecondBesideTheMainThread(kLineGoneFor), kIdleCpuMsPerSecond);
  EXPECT_EQ(PendingReadFirmwareVersion, 1);
  TimeOut();
  ExpectGaveUp();
}

// The block runs to its end into the dead line, then waits for an answer.
TEST_F(LineFaultTest, GoneInTheMiddleOfAFormatBlock) {
  auto hangUp = HangUpAfter(100);
  Choose("SetCoin");
  hangUp.get();
  EXPECT_TRUE(printer.ModelSnapshot().formatBlocks.empty());
  EXPECT_EQ(PendingSetCoinFormat, 1);
  EXPECT_LT(CpuMsPerSecondBesideTheMainThread(kLineGoneFor), kIdleCpuMsPerSecond);
  TimeOut();
  ExpectGaveUp();
}

// Hung up while the second row goes out: its acknowledgement never comes,
// and the time-out, ticking inside the row wait, ends the transfer.
TEST_F(LineFaultTest, GoneInALogoRowWait) {
  const std::string path = directory.Path() + "/logo.bmp";
  WriteBytes(path, BitmapBytes({.height = 3, .black = [](int x, int) { return x < 8; }}));
  LogoSlotOf(1).path = path;
  std::atomic<bool> hungUp = false;
  auto hangUp = std::async(std::launch::async, [&] {
    EXPECT_TRUE(printer.WaitForReceived(4 + 48 + 10));
    printer.HangUp();
    hungUp = true;
  });
  double cpuMsPerSecond = -1;
  QTimer inRowWait;
  QObject::connect(&inRowWait, &QTimer::timeout, [&] {
    if (!hungUp || cpuMsPerSecond >= 0) return;
    inRowWait.stop();
    cpuMsPerSecond = CpuMsPerSecondBesideTheMainThread(kLineGoneFor);
    TimeOut();
  });
  inRowWait.start(10);
  Choose("SetLogo1");
  hangUp.get();
  EXPECT_GE(cpuMsPerSecond, 0.0) << "the time-out did not run in the row wait";
  EXPECT_LT(cpuMsPerSecond, kIdleCpuMsPerSecond);
  EXPECT_EQ(printer.ModelSnapshot().logos.size(), 1u);
  ExpectGaveUp();
}

// ---- Garbage on the line ------------------------------------------------

struct Wait {
  const char* control;
  Bytes command;
  std::size_t paramCount;
};

const Wait kWaits[] = {
    {"PrintCoin", {0x1B, 0xFA}, 0},
    {"ReadFirmwareVersion", {0x1D, 0xF9}, 0},
    {"ReadDateTime", {0x1B, 0xF0}, 0},
    {"ReadTicketPoint", {0x1D, 0xF5}, 0},
    {"ReadPrintTicket", {0x1D, 0xF7}, 0},
    {"SummaryReport1", {0x1B, 0xF4}, 0},
    {"SetDateTime", {0x1B, 0xF1}, 10},
};

// Bursts of one byte, of the receive buffer's size and longer than it.
const std::size_t kBurstSizes[] = {1, 300, ReceiveBuffer.size(), ReceiveBuffer.size() + 1000};

class GarbageTest : public LineFaultTest {
 protected:
  // Sends the burst and runs until the program has read all of it.
  void SendGarbage(std::size_t size) {
    Bytes burst(size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : burst) b = static_cast<std::uint8_t>(byte(random));
    // From a thread of its own: a burst longer than the line holds waits
    // for the program to read.
    auto sending = std::async(std::launch::async, [&] { printer.Send(burst); });
    EXPECT_TRUE(RunUntil([&] {
      return sending.wait_for(0s) == std::future_status::ready && comm::WaitingInput(PortHandle) == 0;
    }, 20s));
    sending.get();
  }

  std::mt19937 random{15};
};

TEST_F(GarbageTest, NoWaitOutlastsTheTimeOut) {
  for (const Wait& wait : kWaits) {
    printer.ReplyTo(wait.command, wait.paramCount, [](const Bytes&) { return Bytes{}; });
  }
  for (const Wait& wait : kWaits) {
    for (const std::size_t size : kBurstSizes) {
      SCOPED_TRACE(std::string(wait.control) + ", " + std::to_string(size) + " bytes");
      PrinterState = Online;
      Choose(wait.control);
      ASSERT_TRUE(printer.WaitForReceived(wait.command.size() + wait.paramCount));
      printer.ClearReceived();
      SendGarbage(size);
      TimeOut();
      ExpectNothingPending();
      EXPECT_FALSE(Form1->Timer2->Enabled());
    }
  }
}

TEST_F(GarbageTest, NoneLeftPendingWhileIdle) {
  for (const std::size_t size : kBurstSizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    SendGarbage(size);
    TimeOut();
    ExpectNothingPending();
  }
}

}  // namespace
