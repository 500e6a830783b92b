// Every write the program makes to its open port, with the moment it was
// made: the tests' clock for the pacing of commands. The pseudo-terminal hands
// bytes to the emulator late by up to several milliseconds (more on a busy
// machine), which blurs a 10 ms pause; the write calls themselves do not.
// Linking this library wraps the write calls of the program's own code.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

struct PortWrite {
  std::vector<std::uint8_t> bytes;
  std::chrono::steady_clock::time_point at;
};

// The writes to PortHandle since the last ClearPortWrites, in order.
std::vector<PortWrite> PortWrites();
void ClearPortWrites();
