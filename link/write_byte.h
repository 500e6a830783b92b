#pragma once

#include <cstdint>
#include <span>

// Sends one byte to PortHandle with one write. A failed write (no port, a
// closed one) is not reported. Callers pause 10 ms between the bytes of a
// command.
void WriteByte(std::uint8_t byte);

// The pause that paces the printer between the bytes of a command.
inline constexpr int kBytePauseMs = 10;

enum class Pacing {
  BetweenBytes,    // a pause after each byte but the last
  AfterEveryByte,  // a pause after the last byte too
};

// Sends a command byte by byte through WriteByte, paced.
void WriteCommand(std::span<const std::uint8_t> bytes, Pacing pacing = Pacing::BetweenBytes);
