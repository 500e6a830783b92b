// The menu handlers that each send one printer command: test prints, reads,
// erase, history report, cutter test, clock, date format and serial-number
// printing.
#include <ctime>

#include "console/command_bytes.h"
#include "console/command_sender.h"
#include "console/main_window.h"
#include "link/write_byte.h"

namespace {

// Two guard sets: ticket tests, reports, reads, erase and the cutter tests use kRead, while the
// date format, serial-number printing and the clock setting below use kDownload.
constexpr Guards kRead = Guards::ReadyBusy;
constexpr Guards kDownload = Guards::ReadyNotOnlineBusy;

// Each entry is a prefix byte (ESC or GS), a command byte, an optional argument byte, and either
// the pending flag for the reply or a fixed message. The prefix alone tells some commands apart:
// kReadPrintStatus is GS 0xF7, while the print-status "Save" button sends ESC 0xF7.
constexpr FixedCommand kPrintCoinTicket = Command(kRead, ESC, 0xFA, Awaits(PendingPrintCoinTicket));
constexpr FixedCommand kPrintNoteTicket = Command(kRead, ESC, 0xFB, Awaits(PendingPrintNoteTicket));
constexpr FixedCommand kPrintPayoutTicket = Command(kRead, ESC, 0xFC, Awaits(PendingPrintPayoutTicket));
constexpr FixedCommand kPrintDailyReport = Command(kRead, GS, 0xF0, Awaits(PendingPrintDailyReport));
constexpr FixedCommand kPrintHistoryReport = Command(kRead, GS, 0xF1, Awaits(PendingPrintHistoryReport));
constexpr FixedCommand kReadFirmwareVersion = Command(kRead, GS, 0xF9, Awaits(PendingReadFirmwareVersion));
constexpr FixedCommand kReadDateTime = Command(kRead, ESC, 0xF0, Awaits(PendingReadDateTime));
constexpr FixedCommand kReadMultiplierDecimal = Command(kRead, GS, 0xF5, Awaits(PendingReadMultiplierDecimal));
constexpr FixedCommand kReadPrintStatus = Command(kRead, GS, 0xF7, Awaits(PendingReadPrintStatus));
constexpr FixedCommand kReadSummaryReport = Command(kRead, ESC, 0xF4, Awaits(PendingReadSummaryReport));
constexpr FixedCommand kEraseRecord = Command(kRead, ESC, 0xF3, Awaits(PendingEraseRecord));
constexpr FixedCommand kFullCut = Command(kRead, ESC, 0xF5, Reports("Test full cut finished ."));
constexpr FixedCommand kPartCut = Command(kRead, ESC, 0xF6, Reports("Test part cut finished ."));
// The four date formats share ESC 0xF9 and differ only in the argument byte: 0x30, 0x31, 0x32 and
// 0x33, in menu order.
constexpr FixedCommand kDateFormatYYMMDD = Command(kDownload, ESC, 0xF9, 0x30, Reports("Date format is now YY/MM/DD ."));
constexpr FixedCommand kDateFormatDDMMYY = Command(kDownload, ESC, 0xF9, 0x31, Reports("Date format is now DD/MM/YY ."));
constexpr FixedCommand kDateFormatMMDDYY = Command(kDownload, ESC, 0xF9, 0x32, Reports("Date format is now MM/DD/YY ."));
constexpr FixedCommand kDateFormatYYDDMM = Command(kDownload, ESC, 0xF9, 0x33, Reports("Day format is now YY/DD/MM ."));
// Serial-number printing is ESC 0xE6 with argument 0x01 to turn it on and 0x00 to turn it off.
constexpr FixedCommand kSerialNumberPrintOn = Command(kDownload, ESC, 0xE6, 0x01, Reports("Enable Printe Serial Number."));
constexpr FixedCommand kSerialNumberPrintOff = Command(kDownload, ESC, 0xE6, 0x00, Reports("Disable Printe Serial Number."));

// Writes to Form1's memo rather than to a form passed in, so it works from this unnamed namespace.
void AddLine(const AnsiString& line) { Form1->Memo1->Lines.Add(line); }

}  // namespace

// Each handler passes its whole table entry, guards included, to SendGuarded. To add a command,
// add a table entry and a one-line handler here.
void TForm1::PrintCoinClick(TObject*) { SendGuarded(kPrintCoinTicket); }
void TForm1::PrintNoteClick(TObject*) { SendGuarded(kPrintNoteTicket); }
void TForm1::PrintPayoutClick(TObject*) { SendGuarded(kPrintPayoutTicket); }
void TForm1::PrintDailyClick(TObject*) { SendGuarded(kPrintDailyReport); }
void TForm1::ReadFirmwareVersionClick(TObject*) { SendGuarded(kReadFirmwareVersion); }
void TForm1::ReadDateTimeClick(TObject*) { SendGuarded(kReadDateTime); }
void TForm1::ReadTicketPointClick(TObject*) { SendGuarded(kReadMultiplierDecimal); }
void TForm1::ReadPrintTicketClick(TObject*) { SendGuarded(kReadPrintStatus); }
void TForm1::SummaryReport1Click(TObject*) { SendGuarded(kReadSummaryReport); }
void TForm1::EraseSummaryClick(TObject*) { SendGuarded(kEraseRecord); }
void TForm1::DailyHistoryReport1Click(TObject*) { SendGuarded(kPrintHistoryReport); }
void TForm1::FullCut2Click(TObject*) { SendGuarded(kFullCut); }
void TForm1::PartCut2Click(TObject*) { SendGuarded(kPartCut); }
void TForm1::YYMMDD1Click(TObject*) { SendGuarded(kDateFormatYYMMDD); }
void TForm1::DDMMYY1Click(TObject*) { SendGuarded(kDateFormatDDMMYY); }
void TForm1::MMDDYY1Click(TObject*) { SendGuarded(kDateFormatMMDDYY); }
void TForm1::YYDDMM1Click(TObject*) { SendGuarded(kDateFormatYYDDMM); }
void TForm1::Enable1Click(TObject*) { SendGuarded(kSerialNumberPrintOn); }
void TForm1::Disable1Click(TObject*) { SendGuarded(kSerialNumberPrintOff); }

// Sets the printer's clock from the PC clock. The lines showing the PC time
// come before the time-out line, so the supervision starts after them.
void TForm1::SetDateTimeClick(TObject*) {
  // A guard that fails returns before any flag is set or any line is written.
  if (!PassGuards(kDownload)) return;
  // The year is taken from the same reading that is shown and sent. For example, tm_year 121 gives
  // 2021.
  const std::tm now = LocalTime();
  const int year = now.tm_year + 1900;
  // Both year checks come before PendingSetDateTime and PrinterBusy are set, so a refused year
  // leaves the printer state untouched.
  if (year > kLastPrinterYear) {
    AddLine("Year must be smaller than 2022.");
    AddLine("");
    return;
  }
  if (year < kFirstPrinterYear) {
    AddLine("Year must be bigger than 2001.");
    AddLine("");
    return;
  }
  PendingSetDateTime = 1;
  PrinterBusy = 1;
  char shown[64];
  // "20%y" prints a literal 20 before the two-digit year. This relies on the year checks above
  // keeping the year in the 2000s.
  std::strftime(shown, sizeof shown, "       20%y/%m/%d  %H:%M:%S", &now);
  AddLine("PC date & time : ");
  AddLine(shown);
  // The command is built from the same now that was printed, so the time shown in the memo is the
  // time sent.
  WriteCommand(DateTimeCommand(now), Pacing::AfterEveryByte);
  StartReplySupervision();
}
