// The main program's reader of everything the printer sends. Replies carry
// no framing: what a burst means follows from its first bytes and from the
// request that is pending.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Every burst is read into this buffer from its first byte; it is never
// cleared, so positions beyond a short burst still hold what an earlier,
// longer one left there.
extern std::array<std::uint8_t, 30000> ReceiveBuffer;

// The line of Memo1 that a progress message rewrites in place.
extern std::int32_t ProgressLineIndex;

// Decodes the burst of `count` bytes (1 to 30000) just read into
// ReceiveBuffer: logo acknowledgements, record renewal, the symbol-set
// answer, the online announcement, then the pending requests, each looking
// at the same burst.
void DecodeBurst(std::size_t count);
