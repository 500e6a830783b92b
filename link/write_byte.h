#pragma once

#include <cstdint>

// Sends one byte to PortHandle with one write. A failed write (no port, a
// closed one) is not reported. Callers pause 10 ms between the bytes of a
// command.
void WriteByte(std::uint8_t byte);
