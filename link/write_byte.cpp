#include "link/write_byte.h"

#include "link/port_handle.h"
#include "platform/vcl/sysutils.h"

void WriteByte(std::uint8_t byte) { comm::Write(PortHandle, &byte, 1); }

void WriteCommand(std::span<const std::uint8_t> bytes, Pacing pacing) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    WriteByte(bytes[i]);
    if (pacing == Pacing::AfterEveryByte || i + 1 < bytes.size()) Sleep(kBytePauseMs);
  }
}
