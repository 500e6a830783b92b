// What keeps the exchange with the printer in order: one request at a time
// over an unframed byte stream. The command handlers, the reply decoder and
// the timers set and clear these, all on the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vcl/application.h"

enum OnlineState : std::int32_t {
  Online = 0,     // the printer has announced itself
  Initial = 1,    // no announcement yet
  NotOnline = 2,  // a reply wait ran into the time-out; waiting for a new announcement
};

extern OnlineState PrinterState;
// 1 once the printer and its symbol set are known; never cleared after that.
extern std::int32_t PrinterReady;
// 1 while a command is under way or the printer renews its records.
extern std::int32_t PrinterBusy;

// One flag per awaited reply, in the order the decoder tests them.
extern std::int32_t PendingEraseRecord;
extern std::int32_t PendingSetDateTime;
extern std::int32_t PendingReadFirmwareVersion;
extern std::int32_t PendingReadDateTime;
extern std::int32_t PendingReadMultiplierDecimal;
extern std::int32_t PendingSetCoinFormat;
extern std::int32_t PendingSetNoteFormat;
extern std::int32_t PendingSetPayoutFormat;
extern std::int32_t PendingSetLogo1;
extern std::int32_t PendingSetLogo2;
extern std::int32_t PendingSetLogo3;
extern std::int32_t PendingReadPrintStatus;
extern std::int32_t PendingReadSummaryReport;
extern std::int32_t PendingRecordSearch;
extern std::int32_t PendingPrintCoinTicket;
extern std::int32_t PendingPrintNoteTicket;
extern std::int32_t PendingPrintPayoutTicket;
extern std::int32_t PendingPrintDailyReport;
extern std::int32_t PendingPrintHistoryReport;

// Every pending flag, in the decoder's order.
extern const std::array<std::int32_t*, 19> PendingRequestSet;

// Seconds of the current wait without a reply and without a byte 0x42.
extern std::int32_t TimeoutSeconds;
// The line of Memo1 that the time-out supervision rewrites.
extern std::int32_t TimeoutLineIndex;
// 0: no symbol-set query pending; otherwise the printer state it was sent from.
extern std::int32_t SymbolQueryState;
// Timer3 ticks since the symbol-set query was sent.
extern std::int32_t SymbolQueryTicks;
// 1: the 20-symbol picker is live; 0: the 18-symbol picker.
extern std::int32_t ExtendedSymbolSet;
// 1 once the 20-symbol picker was shown in this run.
extern std::int32_t ExtendedPickerShown;
// The printer acknowledged a logo block.
extern std::uint8_t LogoBlockAck;
// The logo transfer's rows: the row loop runs while LogoRowIndex is at most
// LogoRowCount, so the time-out ends it by moving the index past the count.
extern std::uint32_t LogoRowCount;
extern std::uint32_t LogoRowIndex;

// The state a fresh main window starts from.
void ResetProtocolState();

// The guards a handler applies before it talks to the printer.
enum class Guards {
  Ready,                // the ready gate alone
  ReadyBusy,            // the ready gate, then RefuseIfBusy
  ReadyNotOnlineBusy,   // the ready gate, RefuseIfNotOnline, then RefuseIfBusy
};

// Applies the guards in their order; false when one refused, after its
// message. The ready gate refuses silently.
bool PassGuards(Guards guards);
// "Can't detect printer, please check it ." and an empty line while the
// printer is not online; true when it refused.
bool RefuseIfNotOnline();
// "Printer is busy right now ." and an empty line while busy; true when it
// refused.
bool RefuseIfBusy();

// Starts the wait for a reply: busy, the request's flag set, and the time-out
// supervision started below the lines already in Memo1.
void BeginReplyWait(std::int32_t& pendingFlag);
// The supervision part alone, for senders that set busy and their flag first.
void StartReplySupervision();

// Once a second while a reply is awaited: counts the seconds into the
// time-out line and gives up after 90.
void Timer2Timer(TObject* Sender);
// The printer's symbol set is known: shows its picker (the 20-symbol one when
// extended), enables "Symbol" and makes the printer ready.
void SymbolSetKnown(bool extended);

// Once a second while the symbol-set query is pending: falls back to the
// 18-symbol set on the fourth tick.
void Timer3Timer(TObject* Sender);
