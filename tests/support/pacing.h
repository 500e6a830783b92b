// Whether a command went out one byte per write, with a pause of at least
// `pause` between the writes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/support/port_writes.h"

inline ::testing::AssertionResult PacedAtLeast(const std::vector<PortWrite>& writes, std::chrono::milliseconds pause) {
  using Ms = std::chrono::duration<double, std::milli>;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].bytes.size() != 1) {
      return ::testing::AssertionFailure() << "write " << i << " sent " << writes[i].bytes.size() << " bytes";
    }
    if (i > 0 && writes[i].at - writes[i - 1].at < pause) {
      return ::testing::AssertionFailure() << "write " << i << " came " << Ms(writes[i].at - writes[i - 1].at).count()
                                           << " ms after the one before, less than " << pause.count() << " ms";
    }
  }
  return ::testing::AssertionSuccess();
}

// The bytes of the writes, joined.
inline std::vector<std::uint8_t> WrittenBytes(const std::vector<PortWrite>& writes) {
  std::vector<std::uint8_t> bytes;
  for (const PortWrite& write : writes) bytes.insert(bytes.end(), write.bytes.begin(), write.bytes.end());
  return bytes;
}
