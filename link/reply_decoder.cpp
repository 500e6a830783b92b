/*
 * Reads each burst the printer sends into one shared buffer and turns it into lines of Memo1.
 * DecodeReply reads what is waiting, and DecodeBurst hands the same bytes to five steps in a fixed
 * order: logo acknowledgements, record renewal, the symbol-set answer, the online announcement and
 * the table of pending requests. The steps share protocol globals such as PrinterBusy,
 * LogoBlockAck, the symbol-query state and the Pending flags, which the sending side sets and
 * these steps clear. With no framing, a burst's meaning comes only from its first bytes and from
 * which Pending flags are 1.
 */
#include "link/reply_decoder.h"

#include <cstdio>

#include "link/main_window_controls.h"
#include "link/port_handle.h"
#include "link/protocol_state.h"
#include "link/record_search.h"
#include "link/rs232_thread.h"
#include "link/write_byte.h"
#include "platform/vcl/controls.h"

std::array<std::uint8_t, 30000> ReceiveBuffer{};
std::int32_t ProgressLineIndex = 0;

void RS232::DecodeReply() {
  // The read fills the buffer from its first byte, at most its whole size, and the port's read
  // interval ends it once the line falls quiet; a count of zero or less decodes nothing.
  const long count = comm::Read(PortHandle, ReceiveBuffer.data(), ReceiveBuffer.size());
  if (count > 0) DecodeBurst(static_cast<std::size_t>(count));
}

namespace {

constexpr std::uint8_t kLogoBlockAck = 0x42;
constexpr std::uint8_t kRenew = 0x77;
constexpr std::uint8_t kOnline = 0x26;
constexpr std::uint8_t kExtendedSymbolSet = 0x0A;
constexpr std::uint8_t kAccepted = 0xAA;
constexpr std::uint8_t kLogoFinished = 0xAB;
constexpr std::array<std::uint8_t, 2> kCmdQuerySymbolSet = {0x1B, 0xA0};

// A short alias of ReceiveBuffer for the decoders below; every position they read counts from the
// start of the latest burst.
const std::array<std::uint8_t, 30000>& B = ReceiveBuffer;

TMemoLines& Memo() { return Window.Memo1->Lines; }
void Add(const AnsiString& line) { Memo().Add(line); }

// A byte in decimal with a "0" in front when it is 9 or less.
AnsiString TwoDigits(std::uint8_t value) {
  // For example 7 gives "07" and 12 gives "12"; a value above 99 keeps all three digits.
  const AnsiString digits = IntToStr(value);
  return value <= 9 ? AnsiString("0") + digits : digits;
}

// The date of bytes at, at+1, at+2 (year, month, day) as "20yy/mm/dd".
AnsiString DateAt(std::size_t at) {
  // For example bytes 5, 3, 7 give "2005/03/07".
  return "20" + TwoDigits(B[at]) + "/" + TwoDigits(B[at + 1]) + "/" + TwoDigits(B[at + 2]);
}

AnsiString HexByte(std::uint8_t value) {
  // Two hex digits and the terminating zero; for example 0x0A gives "0A".
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

AnsiString CharsAt(std::size_t at, std::size_t count) {
  // Takes exactly count bytes, zero bytes included, without stopping at a terminator.
  return AnsiString(reinterpret_cast<const char*>(&B[at]), count);
}

// Low byte first: bytes 0x10, 0x27 give 0x2710, which is 10000.
unsigned U16At(std::size_t at) { return B[at] | (B[at + 1] << 8); }

std::uint32_t U32At(std::size_t at) {
  // The top byte is widened to unsigned before its shift by 24, so a byte of 0x80 or more does not
  // shift past the range of int.
  return B[at] | (B[at + 1] << 8) | (B[at + 2] << 16) | (static_cast<std::uint32_t>(B[at + 3]) << 24);
}

void AcknowledgeLogoBlocks(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Every byte of the burst is checked, not only the first, so an acknowledgement that arrives
    // together with other bytes still resets the timeout and sets LogoBlockAck.
    if (B[i] != kLogoBlockAck) continue;
    TimeoutSeconds = 0;
    LogoBlockAck = 1;
  }
}

// The printer renews its records at its own initiative; it is busy meanwhile.
void ReportRecordRenewal() {
  // B[1] picks the stage, and the date's year, month and day follow at bytes 2 to 4.
  if (B[0] != kRenew) return;
  switch (B[1]) {
    case 0x11:
      Add("Renew records now :");
      Add("Last erase date : " + DateAt(2));
      // The index of the line about to be added; later 0x22 messages rewrite that line with Put
      // rather than adding lines. ReportRecordSearch sets the same index.
      ProgressLineIndex = Memo().Count();
      Add("1");
      PrinterBusy = 1;
      break;
    case 0x22: Memo().Put(ProgressLineIndex, "Now write record : " + DateAt(2)); break;
    case 0x33:
      Add("Renew records finished .");
      Add("");
      PrinterBusy = 0;
      break;
    case 0x44:
      Add("Records full! Last record date : " + DateAt(2));
      Add("");
      PrinterBusy = 0;
      break;
    default: break;
  }
}

// While the query is pending, the next burst is its answer, whatever it holds.
void TakeSymbolSetAnswer() {
  // The answer counts as the extended set when either byte 0 or byte 5 holds kExtendedSymbolSet;
  // byte 5 is read whatever the burst's length.
  if (SymbolQueryState != 1 && SymbolQueryState != 2) return;
  SymbolSetKnown(B[0] == kExtendedSymbolSet || B[5] == kExtendedSymbolSet);
}

void DetectAnnouncement() {
  // Acts once for each going online: an already-online state, or a burst with kOnline in neither
  // of its first two bytes, is ignored.
  if (PrinterState == Online || (B[0] != kOnline && B[1] != kOnline)) return;
  const OnlineState before = PrinterState;
  PrinterState = Online;
  Window.Timer2->SetEnabled(false);
  Add("ZR-40K is online .");
  WriteCommand(kCmdQuerySymbolSet);
  // The query state takes the state from before going online. Because TakeSymbolSetAnswer runs
  // before this step in DecodeBurst, the announcing burst itself is not taken as the answer to the
  // query sent here.
  SymbolQueryState = before;
  SymbolQueryTicks = 0;
  Window.Timer3->SetEnabled(true);
}

void AcceptedOrError(const char* finished, const char* error) {
  // Only kAccepted as the first byte counts as success; any other first byte prints the error
  // line.
  Add(B[0] == kAccepted ? finished : error);
  Add("");
}

void EraseRecordReply(std::size_t, const char*) { AcceptedOrError("Erase record finished .", "Erase record Error ."); }

void SetDateTimeReply(std::size_t, const char*) {
  AcceptedOrError("Set date & time finished .", "Set date & time Error .");
}

// The version text stops at the burst's end and skips zero bytes; the
// checksums are read at their places whatever the burst's length.
void FirmwareVersionReply(std::size_t n, const char*) {
  AnsiString version;
  // Stops after 15 bytes or at the burst's end. The checksum bytes 15 to 18 below are read even
  // from a shorter burst, so they may hold an earlier burst's bytes.
  for (std::size_t i = 0; i < 15 && i < n; ++i) {
    if (B[i] != 0) version += static_cast<char>(B[i]);
  }
  Add("Firmware version :");
  Add("     " + version);
  Add("");
  Add("Checksum :");
  // Each checksum is printed in buffer order: bytes 0x12, 0x34 give "1234".
  Add("   " + HexByte(B[15]) + HexByte(B[16]));
  Add("   " + HexByte(B[17]) + HexByte(B[18]));
}

void DateTimeReply(std::size_t, const char*) {
  // A zero first byte prints the error. Otherwise the first twelve bytes are digit characters, two
  // each for year, month, day, hour, minute and second: "050307143000" gives "2005/03/07
  // 14:30:00".
  if (B[0] == 0) {
    Add("Read Error,try again.");
  } else {
    Add("Date & Time :");
    Add("     20" + CharsAt(0, 2) + "/" + CharsAt(2, 2) + "/" + CharsAt(4, 2) + "   " + CharsAt(6, 2) + ":" +
        CharsAt(8, 2) + ":" + CharsAt(10, 2));
  }
  Add("");
}

void MultiplierDecimalReply(std::size_t, const char*) {
  // Three low-byte-first 16-bit values at bytes 0, 2 and 4, then the count of decimals at byte 6.
  Add("Coin value per pulse :   " + IntToStr(U16At(0)));
  Add("Note value per pulse :   " + IntToStr(U16At(2)));
  Add("Payout value per pulse :   " + IntToStr(U16At(4)));
  Add(B[6] == 0 ? AnsiString("Data has no floating-point .") : "Data has " + IntToStr(B[6]) + " floating-points .");
  Add("");
}

void FinishedReply(std::size_t, const char* finished) {
  Add(finished);
  Add("");
}

void LogoFinishedReply(std::size_t, const char* finished) {
  LogoBlockAck = 1;
  Add(finished);
  Add("");
  Add("");
}

void PrintStatusReply(std::size_t, const char*) {
  struct Flag {
    std::uint8_t bit;
    const char* set;
    const char* clear;
  };
  static constexpr std::array<Flag, 3> kTickets = {{
      {0x01, "Print coin ticket .", "Won't print coin ticket ."},
      {0x02, "Print note ticket .", "Won't print note ticket ."},
      {0x04, "Print payout ticket .", "Won't print payout ticket ."},
  }};
  static constexpr std::array<const char*, 4> kDateFormats = {
      "Print date format is YY/MM/DD .", "Print date format is DD/MM/YY .", "Print date format is MM/DD/YY .",
      "Print date format is YY/DD/MM ."};
  const std::uint8_t flags = B[0];
  for (const Flag& ticket : kTickets) Add(flags & ticket.bit ? ticket.set : ticket.clear);
  // Bits 3 and 4 pick the format: flags 0x08 give index 1, DD/MM/YY, and 0x18 give index 3.
  Add(kDateFormats[(flags >> 3) & 0x03]);
  Add(flags & 0x20 ? "Print symbol on payout-ticket ." : "Won't print symbol on payout-ticket .");
  Add(flags & 0x40 ? "Print Record Search." : "Not Print Record Search.");
  Add("");
}

void SummaryReportReply(std::size_t, const char*) {
  // Four low-byte-first 32-bit totals at bytes 0, 4, 8 and 12.
  Add("Total Coin : " + IntToStr(U32At(0)));
  Add("Total Note : " + IntToStr(U32At(4)));
  Add("Total Payout : " + IntToStr(U32At(8)));
  Add("Total TicketOut : " + IntToStr(U32At(12)));
  Add("");
}

void RecordSearchReply(std::size_t n, const char*) { ReportRecordSearch(n); }

void PrintResultReply(std::size_t, const char* finished) {
  // A first byte other than 0 or 1 writes nothing, yet EndPendingRequests still ends the request.
  if (B[0] == 0) {
    Add("Printer have no paper or busy .");
    Add("");
  } else if (B[0] == 1) {
    Add(finished);
    Add("");
  }
}

// One awaited reply: its flag, the first byte it must have (-1 for any
// burst), and what it writes.
struct PendingReply {
  // Set to 1 by the sending side while the request waits; cleared once its reply has been
  // reported.
  std::int32_t* flag;
  // With -1 any burst ends the request; otherwise a burst with another first byte leaves it
  // waiting.
  int acceptance;
  void (*report)(std::size_t n, const char* finished);
  // The line handed to report; nullptr for the reports that do not print it.
  const char* finished;
};

// Checked in this order. One burst can end several pending requests at once, and each then writes
// its lines in table order.
const std::array<PendingReply, 19> kPendingReplies = {{
    {&PendingEraseRecord, -1, EraseRecordReply, nullptr},
    {&PendingSetDateTime, -1, SetDateTimeReply, nullptr},
    {&PendingReadFirmwareVersion, -1, FirmwareVersionReply, nullptr},
    {&PendingReadDateTime, -1, DateTimeReply, nullptr},
    {&PendingReadMultiplierDecimal, -1, MultiplierDecimalReply, nullptr},
    {&PendingSetCoinFormat, kAccepted, FinishedReply, "Download coin format finished ."},
    {&PendingSetNoteFormat, kAccepted, FinishedReply, "Download note format finished ."},
    {&PendingSetPayoutFormat, kAccepted, FinishedReply, "Download payout format finished ."},
    {&PendingSetLogo1, kLogoFinished, LogoFinishedReply, "Download logo1 finished ."},
    {&PendingSetLogo2, kLogoFinished, LogoFinishedReply, "Download logo2 finished ."},
    {&PendingSetLogo3, kLogoFinished, LogoFinishedReply, "Download logo3 finished ."},
    {&PendingReadPrintStatus, -1, PrintStatusReply, nullptr},
    {&PendingReadSummaryReport, -1, SummaryReportReply, nullptr},
    {&PendingRecordSearch, -1, RecordSearchReply, nullptr},
    {&PendingPrintCoinTicket, -1, PrintResultReply, "Print coin ticket finished ."},
    {&PendingPrintNoteTicket, -1, PrintResultReply, "Print note ticket finished ."},
    {&PendingPrintPayoutTicket, -1, PrintResultReply, "Print payout ticket finished ."},
    {&PendingPrintDailyReport, -1, PrintResultReply, "Print daily report finished ."},
    {&PendingPrintHistoryReport, -1, PrintResultReply, "Print daily history report finished ."},
}};

void EndPendingRequests(std::size_t n) {
  for (const PendingReply& reply : kPendingReplies) {
    // Skips requests that are not pending, and those whose required first byte the burst lacks.
    if (*reply.flag != 1 || (reply.acceptance >= 0 && B[0] != reply.acceptance)) continue;
    Window.Timer2->SetEnabled(false);
    // The report writes its lines before the flag is cleared. Timer2 is stopped and PrinterBusy
    // cleared for every reply taken.
    reply.report(n, reply.finished);
    *reply.flag = 0;
    PrinterBusy = 0;
  }
}

}  // namespace

void DecodeBurst(std::size_t count) {
  // The steps run in this order on the same bytes. Symbol-set answer before announcement keeps one
  // burst from being both the announcement and the answer to the query it triggers.
  AcknowledgeLogoBlocks(count);
  ReportRecordRenewal();
  TakeSymbolSetAnswer();
  DetectAnnouncement();
  EndPendingRequests(count);
}
