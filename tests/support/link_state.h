// The printer link's process-wide state as a test starts from: the start
// values of a fresh process, except for the receive buffer, which holds a
// known leftover pattern (as if earlier, longer bursts had left it there), so
// that a case shows what it reads beyond its own burst.
#pragma once

#include "link/port_handle.h"
#include "link/protocol_state.h"
#include "link/reply_decoder.h"
#include "tests/support/leftover_bytes.h"

inline void ResetLinkState() {
  ResetProtocolState();
  TimeoutLineIndex = 0;
  SymbolQueryState = 0;
  SymbolQueryTicks = 0;
  LogoBlockAck = 0;
  LogoRowCount = 0;
  LogoRowIndex = 0;
  ProgressLineIndex = 0;
  FillWithLeftovers(ReceiveBuffer);
}
