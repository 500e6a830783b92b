// The known pattern a test leaves in a program's receive buffer, as if
// earlier, longer bursts had left it there, so that a case shows what it
// reads beyond its own burst.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The byte that the pattern leaves at a position: none of them means
// anything to either program's decoder in any position.
constexpr std::uint8_t LeftoverByte(std::size_t at) { return static_cast<std::uint8_t>(0xE0 + at % 16); }

inline void FillWithLeftovers(std::span<std::uint8_t> buffer) {
  for (std::size_t at = 0; at < buffer.size(); ++at) buffer[at] = LeftoverByte(at);
}
