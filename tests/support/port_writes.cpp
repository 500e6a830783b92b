#include "tests/support/port_writes.h"

#include <unistd.h>

#include <mutex>
#include <thread>

#include "link/port_handle.h"

namespace {

// The program writes to its port from the main thread only, which also
// builds this file's statics; other threads' writes (the emulator's) are not
// the program's.
const std::thread::id mainThread = std::this_thread::get_id();
std::mutex writesMutex;
std::vector<PortWrite> writes;

}  // namespace

extern "C" ssize_t __real_write(int fd, const void* data, size_t count);

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t count) {
  if (std::this_thread::get_id() == mainThread && fd == PortHandle && fd > 2) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::lock_guard lock(writesMutex);
    writes.push_back({{bytes, bytes + count}, std::chrono::steady_clock::now()});
  }
  return __real_write(fd, data, count);
}

std::vector<PortWrite> PortWrites() {
  const std::lock_guard lock(writesMutex);
  return writes;
}

void ClearPortWrites() {
  const std::lock_guard lock(writesMutex);
  writes.clear();
}
