/*
 * Writes commands to the printer one byte at a time. Each write starts no sooner than kBytePauseMs
 * after the previous one has returned.
 */
#include "link/write_byte.h"

#include "link/port_handle.h"
#include "platform/vcl/sysutils.h"

void WriteByte(std::uint8_t byte) { comm::Write(PortHandle, &byte, 1); }

void BytePacer::Write(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    EndPause();
    WriteByte(byte);
    lastWrite_ = std::chrono::steady_clock::now();
  }
}

void BytePacer::EndPause() {
  // Before the first byte there is no last write, so nothing is waited for.
  if (lastWrite_) SleepUntil(*lastWrite_ + std::chrono::milliseconds(kBytePauseMs));
}

void WriteCommand(std::span<const std::uint8_t> bytes, Pacing pacing) {
  BytePacer pacer;
  pacer.Write(bytes);
  if (pacing == Pacing::AfterEveryByte) pacer.EndPause();
}
