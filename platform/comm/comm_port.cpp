#include "platform/comm/comm_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultReadIntervalMs = 50;
// How long WaitForInput holds a caller back on a dead handle.
constexpr auto kDeadHandleBackOff = std::chrono::milliseconds(100);

// Returns a descriptor above 2 for `fd` (closing `fd` if it had to move):
// handle 0 means "no port" to the programs.
int MoveAboveStdio(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// An eventfd that Close signals so that a WaitForInput blocked on the
// port in another thread returns. Shared, so that it stays open until the
// last waiter has left poll.
class CloseSignal {
 public:
  CloseSignal() : fd_(MoveAboveStdio(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))) {}
  ~CloseSignal() {
    if (fd_ >= 0) close(fd_);
  }
  CloseSignal(const CloseSignal&) = delete;
  CloseSignal& operator=(const CloseSignal&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Raise() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
  }

 private:
  int fd_;
};

struct PortState {
  int readIntervalMs = kDefaultReadIntervalMs;
  std::shared_ptr<CloseSignal> closeSignal;
};

// Open ports by handle. The receive thread of a program waits on a port
// while its main thread reads, writes and closes it. The map is never
// destroyed, since a receive thread may still be waiting while the process
// exits.
std::mutex portsMutex;
std::map<Handle, PortState>& ports = *new std::map<Handle, PortState>;

std::optional<PortState> FindPort(Handle h) {
  const std::lock_guard lock(portsMutex);
  const auto it = ports.find(h);
  if (it == ports.end()) return std::nullopt;
  return it->second;
}

bool IsOpen(Handle h) { return FindPort(h).has_value(); }

// 1 to 9 for "COM1" to "COM9" in any case, else 0.
int ComNumber(const std::string& name) {
  if (name.size() != 4) return 0;
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return 0;
  if (name[3] < '1' || name[3] > '9') return 0;
  return name[3] - '0';
}

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The user's folder of port links; "" when there is no home to put it in.
std::string UserComDir() {
  const std::string configHome = NonEmptyEnv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and stands for the default.
  if (!configHome.empty() && configHome.front() == '/') return configHome + "/zr40/com";
  const std::string home = NonEmptyEnv("HOME");
  if (home.empty()) return "";
  return home + "/.config/zr40/com";
}

bool EntryExists(const std::string& path) {
  // lstat: a link the user made counts even when it dangles, so that Open
  // fails on it rather than quietly taking the built-in port instead.
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool SetRawMode(int fd) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  // cfmakeraw also sets VMIN 1, VTIME 0: a read returns once a byte is in.
  cfmakeraw(&t);
  t.c_iflag &= ~(IXOFF | IXANY);
  t.c_cflag &= ~CRTSCTS;
  t.c_cflag |= CLOCAL | CREAD;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

// O_NONBLOCK was only there so that open does not wait for carrier.
bool ClearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Takes the line for this process alone. TIOCEXCL does not stop root, so
// the flock is what keeps a second instance off the port.
bool HoldExclusively(int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) == 0 && ioctl(fd, TIOCEXCL) == 0;
}

bool PrepareLine(int fd) {
  return isatty(fd) && HoldExclusively(fd) && SetRawMode(fd) && ClearNonBlocking(fd);
}

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitFields(std::string_view s) {
  std::vector<std::string_view> fields;
  for (std::size_t comma; (comma = s.find(',')) != std::string_view::npos; s.remove_prefix(comma + 1)) {
    fields.push_back(Trim(s.substr(0, comma)));
  }
  fields.push_back(Trim(s));
  return fields;
}

std::optional<unsigned> ParseUnsigned(std::string_view s) {
  unsigned value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<speed_t> SpeedFor(std::string_view field) {
  struct Rate {
    unsigned baud;
    speed_t speed;
  };
  static constexpr Rate kRates[] = {
      {50, B50},           {75, B75},           {110, B110},         {134, B134},
      {150, B150},         {200, B200},         {300, B300},         {600, B600},
      {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000},
  };
  const auto baud = ParseUnsigned(field);
  if (!baud) return std::nullopt;
  for (const Rate& rate : kRates) {
    if (rate.baud == *baud) return rate.speed;
  }
  return std::nullopt;
}

std::optional<tcflag_t> ParityFlags(std::string_view field) {
  if (field.size() != 1) return std::nullopt;
  switch (field[0]) {
    case 'N': case 'n': return tcflag_t{0};
    case 'E': case 'e': return tcflag_t{PARENB};
    case 'O': case 'o': return tcflag_t{PARENB | PARODD};
    case 'M': case 'm': return tcflag_t{PARENB | CMSPAR | PARODD};
    case 'S': case 's': return tcflag_t{PARENB | CMSPAR};
    default: return std::nullopt;
  }
}

std::optional<tcflag_t> DataBitsFlags(std::string_view field) {
  if (field == "5") return tcflag_t{CS5};
  if (field == "6") return tcflag_t{CS6};
  if (field == "7") return tcflag_t{CS7};
  if (field == "8") return tcflag_t{CS8};
  return std::nullopt;
}

std::optional<tcflag_t> StopBitsFlags(std::string_view field) {
  if (field == "1") return tcflag_t{0};
  // termios has no 1.5 stop bits; two is the nearest (UARTs of the 16550
  // kind send 1.5 for it with 5 data bits).
  if (field == "1.5" || field == "2") return tcflag_t{CSTOPB};
  return std::nullopt;
}

struct LineMode {
  speed_t speed;
  tcflag_t controlFlags;
};

std::optional<LineMode> ParseMode(const std::string& mode) {
  const auto fields = SplitFields(mode);
  if (fields.size() != 4) return std::nullopt;
  const auto speed = SpeedFor(fields[0]);
  const auto parity = ParityFlags(fields[1]);
  const auto dataBits = DataBitsFlags(fields[2]);
  const auto stopBits = StopBitsFlags(fields[3]);
  if (!speed || !parity || !dataBits || !stopBits) return std::nullopt;
  return LineMode{*speed, *parity | *dataBits | *stopBits};
}

// Waits up to `timeoutMs` for input on `fd`; false on timeout, error or
// hang-up without input.
bool WaitReadable(int fd, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int rc = poll(&p, 1, std::max<int>(0, int(left.count())));
    if (rc > 0) return (p.revents & POLLIN) != 0;
    if (rc == 0 || errno != EINTR) return false;
  }
}

// Blocks until Close raises the signal.
void WaitForClose(const CloseSignal& closeSignal) {
  pollfd p{closeSignal.Fd(), POLLIN, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string ResolvePortPath(const std::string& portName) {
  const int n = ComNumber(portName);
  if (n == 0) return "";
  const std::string entry = "/com" + std::to_string(n);
  const std::string comDir = NonEmptyEnv("ZR40_COM_DIR");
  if (!comDir.empty()) return comDir + entry;
  const std::string userDir = UserComDir();
  if (!userDir.empty() && EntryExists(userDir + entry)) return userDir + entry;
  return "/dev/ttyS" + std::to_string(n - 1);
}

Handle Open(const std::string& portName) {
  const std::string path = ResolvePortPath(portName);
  if (path.empty()) return kInvalidHandle;
  auto closeSignal = std::make_shared<CloseSignal>();
  if (!closeSignal->Valid()) return kInvalidHandle;
  const int fd = MoveAboveStdio(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd < 0) return kInvalidHandle;
  if (!PrepareLine(fd)) {
    close(fd);
    return kInvalidHandle;
  }
  const std::lock_guard lock(portsMutex);
  ports[fd] = PortState{kDefaultReadIntervalMs, std::move(closeSignal)};
  return fd;
}

bool SetReadInterval(Handle h, int milliseconds) {
  if (milliseconds < 0) return false;
  const std::lock_guard lock(portsMutex);
  const auto it = ports.find(h);
  if (it == ports.end()) return false;
  it->second.readIntervalMs = milliseconds;
  return true;
}

bool ApplyMode(Handle h, const std::string& mode) {
  if (!IsOpen(h)) return false;
  const auto lineMode = ParseMode(mode);
  if (!lineMode) return false;
  termios t;
  if (tcgetattr(h, &t) != 0) return false;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  t.c_cflag |= lineMode->controlFlags;
  if (cfsetispeed(&t, lineMode->speed) != 0 || cfsetospeed(&t, lineMode->speed) != 0) return false;
  return tcsetattr(h, TCSANOW, &t) == 0;
}

bool WaitForInput(Handle h) {
  const auto port = FindPort(h);
  if (port) {
    pollfd p[2] = {{h, POLLIN, 0}, {port->closeSignal->Fd(), POLLIN, 0}};
    int rc;
    do {
      rc = poll(p, 2, -1);
    } while (rc < 0 && errno == EINTR);
    // A hung-up terminal also reports POLLIN, yet has nothing to read.
    const bool hungUp = p[0].revents & (POLLHUP | POLLERR | POLLNVAL);
    if (rc > 0 && (p[0].revents & POLLIN) && !hungUp && !p[1].revents) return true;
    // A hang-up is for good (the device went away, or the far end of a
    // pseudo-terminal closed), and poll would report it again at once: wait
    // in the kernel for the close instead.
    if (hungUp && !p[1].revents) WaitForClose(*port->closeSignal);
    return false;
  }
  std::this_thread::sleep_for(kDeadHandleBackOff);
  return false;
}

long WaitingInput(Handle h) {
  if (!IsOpen(h)) return -1;
  int count = 0;
  if (ioctl(h, FIONREAD, &count) != 0) return -1;
  return count;
}

long Read(Handle h, std::uint8_t* buffer, std::size_t capacity) {
  const auto port = FindPort(h);
  if (!port) return -1;
  std::size_t got = 0;
  while (got < capacity && WaitReadable(h, port->readIntervalMs)) {
    const ssize_t n = read(h, buffer + got, capacity - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  return long(got);
}

bool Write(Handle h, const std::uint8_t* bytes, std::size_t count) {
  if (!IsOpen(h)) return false;
  std::size_t sent = 0;
  while (sent < count) {
    const ssize_t n = write(h, bytes + sent, count - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

bool Close(Handle h) {
  std::shared_ptr<CloseSignal> closeSignal;
  {
    const std::lock_guard lock(portsMutex);
    const auto it = ports.find(h);
    if (it == ports.end()) return false;
    closeSignal = std::move(it->second.closeSignal);
    ports.erase(it);
  }
  closeSignal->Raise();
  // The exclusive flag stays on the line after close while anything else
  // still holds it open, and would then lock out every other user.
  ioctl(h, TIOCNXCL);
  close(h);
  return true;
}

}  // namespace comm
