// The main program's reader of everything the printer sends.
#pragma once

#include <array>
#include <cstdint>

// Every burst is read into this buffer from its first byte; it is never
// cleared, so positions beyond a short burst still hold what an earlier,
// longer one left there.
extern std::array<std::uint8_t, 30000> ReceiveBuffer;
