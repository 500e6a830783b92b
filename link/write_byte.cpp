#include "link/write_byte.h"

#include "link/port_handle.h"

void WriteByte(std::uint8_t byte) { comm::Write(PortHandle, &byte, 1); }
