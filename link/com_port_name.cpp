/*
 * Maps a port box item index to the device name the port opens, giving nullptr outside the nine
 * items.
 */
#include "link/com_port_name.h"

#include <array>

namespace {
constexpr std::array<const char*, 9> kPortNames = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                                   "COM6", "COM7", "COM8", "COM9"};
}  // namespace

const char* ComPortName(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(kPortNames.size())) return nullptr;
  return kPortNames[itemIndex];
}
