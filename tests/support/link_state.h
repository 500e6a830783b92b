// The printer link's process-wide state as a test starts from: the start
// values of a fresh process, except for the receive buffer, which holds a
// known leftover pattern (as if earlier, longer bursts had left it there), so
// that a case shows what it reads beyond its own burst.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/port_handle.h"
#include "link/protocol_state.h"
#include "link/reply_decoder.h"

// The byte that the pattern leaves at a position of ReceiveBuffer: none of
// them means anything to the decoder in any position.
constexpr std::uint8_t LeftoverByte(std::size_t at) { return static_cast<std::uint8_t>(0xE0 + at % 16); }

inline void ResetLinkState() {
  ResetProtocolState();
  TimeoutLineIndex = 0;
  SymbolQueryState = 0;
  SymbolQueryTicks = 0;
  LogoBlockAck = 0;
  LogoRowCount = 0;
  LogoRowIndex = 0;
  ProgressLineIndex = 0;
  for (std::size_t at = 0; at < ReceiveBuffer.size(); ++at) ReceiveBuffer[at] = LeftoverByte(at);
}
