#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// Sends one byte to PortHandle with one write. A failed write (no port, a
// closed one) is not reported. Callers pause 10 ms between the bytes of a
// command.
void WriteByte(std::uint8_t byte);

// The pause that paces the printer between the bytes of a command.
inline constexpr int kBytePauseMs = 10;

// Sends bytes one by one through WriteByte with the printer's pause after
// each: a byte's write starts no sooner than kBytePauseMs after the write of
// the one before has returned, so that work done between two bytes (a gauge
// repaint) falls into the pause rather than lengthening it.
class BytePacer {
 public:
  void Write(std::span<const std::uint8_t> bytes);
  // Waits out the pause after the last byte written.
  void EndPause();

 private:
  std::optional<std::chrono::steady_clock::time_point> lastWrite_;
};

enum class Pacing {
  BetweenBytes,    // a pause after each byte but the last
  AfterEveryByte,  // a pause after the last byte too
};

// Sends a command byte by byte through WriteByte, paced.
void WriteCommand(std::span<const std::uint8_t> bytes, Pacing pacing = Pacing::BetweenBytes);
