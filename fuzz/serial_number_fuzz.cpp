// The serial-number tool's decode of what the printer sends, in every state
// of the exchange that reads bytes: a read awaited, a write awaited, both, or
// neither. Bits 0-1 of the first byte set the read's and the write's flag.
// The rest is a run of bursts, each a two-byte length (high byte first) and
// its bytes; the last burst is cut to what the input holds. Each burst lands
// where the tool's read puts it, over a buffer that earlier bursts left full.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "serial_number_tool/serial_number_exchange.h"
#include "serial_number_tool/serial_number_frames.h"
#include "tests/support/leftover_bytes.h"

namespace {

// Breaks off the run at what the decode must never do: set a flag, show a
// number no read asked for, finish a write no one sent, or show other than
// 12 characters.
void CheckOutcome(const BurstOutcome& outcome, int readBefore, int writeBefore) {
  if (PendingReadSerialNumber > readBefore || PendingWriteSerialNumber > writeBefore) std::abort();
  if (outcome.serialNumber && (readBefore != 1 || outcome.serialNumber->size() != kSerialNumberDigits)) std::abort();
  if (outcome.writeFinished && writeBefore != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  FillWithLeftovers(ReceiveBuffer);
  ReceiveCount = 0;
  PendingReadSerialNumber = data[0] & 0x01;
  PendingWriteSerialNumber = (data[0] >> 1) & 0x01;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  while (rest.size() >= 2) {
    const std::size_t length = std::min<std::size_t>((std::size_t(rest[0]) << 8) | rest[1], rest.size() - 2);
    const std::span<const std::uint8_t> burst = rest.subspan(2, length);
    rest = rest.subspan(2 + length);
    const std::span<std::uint8_t> space = ReceiveSpace();
    const std::size_t read = std::min(burst.size(), space.size());
    std::copy_n(burst.begin(), read, space.begin());
    const int readBefore = PendingReadSerialNumber;
    const int writeBefore = PendingWriteSerialNumber;
    CheckOutcome(DecodeBurst(read), readBefore, writeBefore);
  }
  return 0;
}
