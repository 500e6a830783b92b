/*
 * Holds the link's shared state and the routines that move it. A command handler passes the guards
 * and calls BeginReplyWait, which marks the printer busy, sets the request's flag and starts
 * Timer2. Timer2 writes the seconds on one memo line; after 90 it drops every pending request and
 * marks the printer not online. Timer3 times the symbol-set query, and SymbolSetKnown ends the
 * query, shows one picker group and makes the printer ready.
 */
#include "link/protocol_state.h"

#include "link/main_window_controls.h"
#include "platform/vcl/controls.h"

OnlineState PrinterState = Initial;
std::int32_t PrinterReady = 0;
std::int32_t PrinterBusy = 0;

std::int32_t PendingEraseRecord = 0;
std::int32_t PendingSetDateTime = 0;
std::int32_t PendingReadFirmwareVersion = 0;
std::int32_t PendingReadDateTime = 0;
std::int32_t PendingReadMultiplierDecimal = 0;
std::int32_t PendingSetCoinFormat = 0;
std::int32_t PendingSetNoteFormat = 0;
std::int32_t PendingSetPayoutFormat = 0;
std::int32_t PendingSetLogo1 = 0;
std::int32_t PendingSetLogo2 = 0;
std::int32_t PendingSetLogo3 = 0;
std::int32_t PendingReadPrintStatus = 0;
std::int32_t PendingReadSummaryReport = 0;
std::int32_t PendingRecordSearch = 0;
std::int32_t PendingPrintCoinTicket = 0;
std::int32_t PendingPrintNoteTicket = 0;
std::int32_t PendingPrintPayoutTicket = 0;
std::int32_t PendingPrintDailyReport = 0;
std::int32_t PendingPrintHistoryReport = 0;

// The order is the order in which the decoder tests the flags; the burst fuzz target also picks a
// flag by its index here.
const std::array<std::int32_t*, 19> PendingRequestSet = {
    &PendingEraseRecord,       &PendingSetDateTime,       &PendingReadFirmwareVersion, &PendingReadDateTime,
    &PendingReadMultiplierDecimal, &PendingSetCoinFormat, &PendingSetNoteFormat,       &PendingSetPayoutFormat,
    &PendingSetLogo1,          &PendingSetLogo2,          &PendingSetLogo3,            &PendingReadPrintStatus,
    &PendingReadSummaryReport, &PendingRecordSearch,      &PendingPrintCoinTicket,     &PendingPrintNoteTicket,
    &PendingPrintPayoutTicket, &PendingPrintDailyReport,  &PendingPrintHistoryReport,
};

std::int32_t TimeoutSeconds = 0;
std::int32_t TimeoutLineIndex = 0;
std::int32_t SymbolQueryState = 0;
std::int32_t SymbolQueryTicks = 0;
std::int32_t ExtendedSymbolSet = 0;
std::int32_t ExtendedPickerShown = 0;
std::uint8_t LogoBlockAck = 0;
std::uint32_t LogoRowCount = 0;
std::uint32_t LogoRowIndex = 0;

namespace {

constexpr int kReplyTimeoutSeconds = 90;
// The symbol-set query falls back when this many ticks have passed.
constexpr int kSymbolQueryTicks = 3;

// Compared by address, so only these three globals count as logo flags.
bool IsLogoFlag(const std::int32_t* flag) {
  return flag == &PendingSetLogo1 || flag == &PendingSetLogo2 || flag == &PendingSetLogo3;
}

TMemoLines& Memo() { return Window.Memo1->Lines; }

// Drops every awaited request; a logo transfer waiting for its rows is
// released and its row loop ended.
void GiveUpAllRequests() {
  for (std::int32_t* flag : PendingRequestSet) {
    // Only a logo request that is actually pending moves its loop. The index goes ten past the
    // count (count 40 gives 50), which ends the row loop, and the ack releases a wait for a block.
    if (*flag == 1 && IsLogoFlag(flag)) {
      LogoRowIndex = LogoRowCount + 10;
      LogoBlockAck = 1;
    }
    *flag = 0;
  }
}

}  // namespace

// SymbolQueryState, SymbolQueryTicks, the logo counters and the timers are left as they are.
void ResetProtocolState() {
  ExtendedPickerShown = 0;
  PrinterReady = 0;
  ExtendedSymbolSet = 0;
  for (std::int32_t* flag : PendingRequestSet) *flag = 0;
  TimeoutSeconds = 0;
  PrinterState = Initial;
  PrinterBusy = 0;
}

bool RefuseIfNotOnline() {
  if (PrinterState == Online) return false;
  Memo().Add("Can't detect printer, please check it .");
  Memo().Add("");
  return true;
}

bool RefuseIfBusy() {
  if (PrinterBusy == 0) return false;
  Memo().Add("Printer is busy right now .");
  Memo().Add("");
  return true;
}

// A printer that is not ready returns false before any message. Ready checks nothing more,
// ReadyBusy skips the online check, and both busy guards refuse while PrinterBusy is set.
bool PassGuards(Guards guards) {
  if (PrinterReady != 1) return false;
  if (guards == Guards::ReadyNotOnlineBusy && RefuseIfNotOnline()) return false;
  return guards == Guards::Ready || !RefuseIfBusy();
}

void BeginReplyWait(std::int32_t& pendingFlag) {
  PrinterBusy = 1;
  pendingFlag = 1;
  StartReplySupervision();
}

void StartReplySupervision() {
  TimeoutSeconds = 0;
  // The count takes whatever line is next in the memo at this moment.
  TimeoutLineIndex = Memo().Count();
  Window.Timer2->SetEnabled(true);
}

void Timer2Timer(TObject*) {
  ++TimeoutSeconds;
  // The first tick makes the line the window's next one unless the sender
  // added lines since; beyond the window's next line nothing is written.
  const AnsiString countLine = "Timeout Detect : " + IntToStr(TimeoutSeconds) + " sec";
  if (TimeoutLineIndex == Memo().Count()) {
    Memo().Add(countLine);
  } else {
    Memo().Put(TimeoutLineIndex, countLine);
  }
  // Gives up on the 90th tick, after the line already reads 90 sec.
  if (TimeoutSeconds < kReplyTimeoutSeconds) return;
  Memo().Add("Communication Error !!");
  Memo().Add("");
  GiveUpAllRequests();
  TimeoutSeconds = 0;
  // Until the printer announces itself again, RefuseIfNotOnline turns commands away. Busy ends,
  // the timer stops and the gauge empties.
  PrinterState = NotOnline;
  PrinterBusy = 0;
  Window.Timer2->SetEnabled(false);
  Window.CGauge1->SetProgress(0);
}

void Timer3Timer(TObject*) {
  if (SymbolQueryState == 0) return;
  ++SymbolQueryTicks;
  // Ticks 1 to 3 only count. The fourth falls back to the 18-symbol set and restarts the count at
  // 0.
  if (SymbolQueryTicks <= kSymbolQueryTicks) return;
  SymbolQueryTicks = 0;
  SymbolSetKnown(false);
}

void SymbolSetKnown(bool extended) {
  // Reached from a printer answer and from Timer3's fallback; either way the query ends and its
  // timer stops.
  SymbolQueryState = 0;
  ExtendedSymbolSet = extended ? 1 : 0;
  Window.Timer3->SetEnabled(false);
  // Once set, it stays set until ResetProtocolState; a later answer that is not extended leaves it
  // at 1.
  if (extended) ExtendedPickerShown = 1;
  (extended ? Window.GroupBox5 : Window.GroupBox4)->hide();
  (extended ? Window.GroupBox4 : Window.GroupBox5)->show();
  Window.CheckBox4->setEnabled(true);
  PrinterReady = 1;
}
