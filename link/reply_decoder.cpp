#include "link/reply_decoder.h"

#include "link/port_handle.h"
#include "link/rs232_thread.h"

std::array<std::uint8_t, 30000> ReceiveBuffer{};

void RS232::DecodeReply() {
  const long count = comm::Read(PortHandle, ReceiveBuffer.data(), ReceiveBuffer.size());
  if (count <= 0) return;
}
