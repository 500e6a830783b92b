// Faults on the serial line through the printer emulator: the printer end
// vanishing in every phase of an exchange, and random bytes in every reply
// wait. The program stays up, its receive thread waits in the kernel while
// the line is gone, and the reply time-out ends what was under way.
#include <gmock/gmock.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <random>
#include <thread>

#include "console/logo.h"
#include "console/logo_rows.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"
#include "tests/support/line_faults.h"

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using namespace std::chrono_literals;

namespace {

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
  ExpectTheReceiveThreadWaits();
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
  ExpectTheReceiveThreadWaits();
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
  ExpectTheReceiveThreadWaits();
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
  bool waited = false;
  QTimer inRowWait;
  QObject::connect(&inRowWait, &QTimer::timeout, [&] {
    if (!hungUp || waited) return;
    inRowWait.stop();
    ExpectTheReceiveThreadWaits();
    waited = true;
    TimeOut();
  });
  inRowWait.start(10);
  Choose("SetLogo1");
  hangUp.get();
  EXPECT_TRUE(waited) << "the time-out did not run in the row wait";
  EXPECT_EQ(printer.ModelSnapshot().logos.size(), 1u);
  ExpectGaveUp();
}

// ---- Garbage on the line ------------------------------------------------

// A command whose reply the printer keeps back, and the flag its wait sets.
struct Wait {
  const char* control;
  Bytes command;
  std::size_t paramCount;
  std::int32_t* pending;
  // A logo: the test acknowledges the header, so the garbage comes in the
  // first row's wait rather than the header's.
  bool inRowWait = false;
};

// Names the wait in the test's listing.
void PrintTo(const Wait& wait, std::ostream* out) { *out << wait.control << (wait.inRowWait ? ", row wait" : ""); }

// Every flag of PendingRequestSet, by the wait that sets it.
const Wait kWaits[] = {
    {"EraseSummary", {0x1B, 0xF3}, 0, &PendingEraseRecord},
    {"SetDateTime", {0x1B, 0xF1}, 10, &PendingSetDateTime},
    {"ReadFirmwareVersion", {0x1D, 0xF9}, 0, &PendingReadFirmwareVersion},
    {"ReadDateTime", {0x1B, 0xF0}, 0, &PendingReadDateTime},
    {"ReadTicketPoint", {0x1D, 0xF5}, 0, &PendingReadMultiplierDecimal},
    {"SetCoin", {0x1B, 0xFD}, 266, &PendingSetCoinFormat},
    {"SetNote", {0x1B, 0xFE}, 266, &PendingSetNoteFormat},
    {"SetPayout", {0x1B, 0xFF}, 266, &PendingSetPayoutFormat},
    {"SetLogo1", {0x1D, 0xF4}, 2, &PendingSetLogo1},
    {"SetLogo1", {0x1D, 0xF4}, 2, &PendingSetLogo1, true},
    {"SetLogo2", {0x1D, 0xF8}, 2, &PendingSetLogo2},
    {"SetLogo3", {0x1D, 0xFA}, 2, &PendingSetLogo3},
    {"ReadPrintTicket", {0x1D, 0xF7}, 0, &PendingReadPrintStatus},
    {"SummaryReport1", {0x1B, 0xF4}, 0, &PendingReadSummaryReport},
    {"Button4", {0x1D, 0xF2}, 6, &PendingRecordSearch},
    {"PrintCoin", {0x1B, 0xFA}, 0, &PendingPrintCoinTicket},
    {"PrintNote", {0x1B, 0xFB}, 0, &PendingPrintNoteTicket},
    {"PrintPayout", {0x1B, 0xFC}, 0, &PendingPrintPayoutTicket},
    {"PrintDaily", {0x1D, 0xF0}, 0, &PendingPrintDailyReport},
    {"DailyHistoryReport1", {0x1D, 0xF1}, 0, &PendingPrintHistoryReport},
};

// Bursts of one byte, of the receive buffer's size and longer than it.
const std::size_t kBurstSizes[] = {1, 300, ReceiveBuffer.size(), ReceiveBuffer.size() + 1000};

class GarbageTest : public LineFaultTest {
 protected:
  void SendGarbage(std::size_t size) { ::SendGarbage(printer, random, size); }

  std::mt19937 random{15};
};

class GarbageInAWaitTest : public GarbageTest, public ::testing::WithParamInterface<Wait> {};

// The garbage goes in from the event loop once the wait has begun: a logo
// transfer's waits run inside its handler, the other waits after it. The
// time-out then ticks in that same wait.
TEST_P(GarbageInAWaitTest, OutlastsNoTimeOut) {
  const Wait& wait = GetParam();
  printer.ReplyTo(wait.command, wait.paramCount, [](const Bytes&) { return Bytes{}; });
  const std::string logo = directory.Path() + "/logo.bmp";
  WriteBytes(logo, BitmapBytes({.height = 3, .black = [](int x, int) { return x < 8; }}));
  for (int slot : {1, 2, 3}) LogoSlotOf(slot).path = logo;
  const std::size_t header = wait.command.size() + wait.paramCount;
  for (const std::size_t size : kBurstSizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    PrinterState = Online;
    printer.ClearReceived();
    bool acknowledged = false;
    bool timedOut = false;
    QTimer inWait;
    QObject::connect(&inWait, &QTimer::timeout, [&] {
      const std::size_t received = printer.Received().size();
      if (wait.inRowWait && !acknowledged && received >= header) {
        acknowledged = true;
        printer.Send({'B'});
      }
      if (timedOut || received < header + (wait.inRowWait ? kLogoRowBytes : 0)) return;
      inWait.stop();
      EXPECT_EQ(*wait.pending, 1);
      SendGarbage(size);
      TimeOut();
      timedOut = true;
    });
    inWait.start(10);
    Choose(wait.control);
    ASSERT_TRUE(RunUntil([&] { return timedOut; }, 10s));
    ExpectNothingPending();
    EXPECT_FALSE(Form1->Timer2->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, GarbageInAWaitTest, ::testing::ValuesIn(kWaits), [](const auto& info) {
  return std::string(info.param.control) + (info.param.inRowWait ? "RowWait" : "");
});

TEST_F(GarbageTest, NoneLeftPendingWhileIdle) {
  for (const std::size_t size : kBurstSizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    SendGarbage(size);
    TimeOut();
    ExpectNothingPending();
  }
}

}  // namespace
