// The tool's side of the serial-number exchange: what Read and Write send,
// and the gathering and checking of the printer's reply frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/vcl/sysutils.h"

// The reply bytes gathered so far, from byte 0. ReceiveCount counts them and
// wraps at 256.
extern std::array<std::uint8_t, 30000> ReceiveBuffer;
extern std::uint8_t ReceiveCount;
// 1 while a read, or a write, awaits its reply; only a valid reply clears it.
extern int PendingReadSerialNumber;
extern int PendingWriteSerialNumber;

// Where the next burst is read to: behind the gathered bytes, up to the end
// of the buffer.
std::span<std::uint8_t> ReceiveSpace();

// What one burst completed.
struct BurstOutcome {
  std::optional<AnsiString> serialNumber;  // a read's reply: the digits to show
  bool writeFinished = false;              // a write's two replies
};

// Counts the `count` bytes just read into ReceiveBuffer at ReceiveCount for
// each pending request (twice while both are pending) and checks what has
// been gathered: an accepted reply clears its flag and restarts the
// gathering.
BurstOutcome DecodeBurst(std::size_t count);

// Sends a request twice, byte by byte with the printer's pause between the
// bytes; the copy follows the request's last byte without a pause.
void SendTwice(std::span<const std::uint8_t> request);

// Label2's text for a write whose entry has fewer than 12 characters.
inline constexpr const char* kShortEntryMessage = "needs 12 digits";
