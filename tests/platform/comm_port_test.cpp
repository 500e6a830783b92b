/*
 * Exercises the comm layer against a pseudo-terminal that PrinterEmulator drives: mapping
 * COM1–COM9 to paths, Open's refusals and settings, ApplyMode's parsing, raw writes and reads, the
 * burst interval, WaitForInput, and every call on handles that are not open ports. tcsetattr is
 * wrapped through the linker's --wrap naming, so each request is kept per descriptor under
 * requestedMutex. The mode tests clear that record, apply a mode and compare what was asked for.
 * PortTest opens COM3 after creating the emulator and closes it in TearDown. ResolvePortPathTest
 * fixes three environment variables for each test through ScopedEnv.
 */
#include "platform/comm/comm_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "printer_emulator.h"
#include "thread_activity.h"

// A pseudo-terminal reports 8 data bits and no parity whatever it is
// given, so the tests look at the settings the port code asked for.
namespace {
// Guards requestedSettings, since the wrapper can run on any thread that sets line attributes.
std::mutex requestedMutex;
// The last termios requested for each descriptor since the last ForgetRequestedSettings.
std::map<int, termios> requestedSettings;
}  // namespace

extern "C" int __real_tcsetattr(int fd, int action, const termios* t);
extern "C" int __wrap_tcsetattr(int fd, int action, const termios* t) {
  {
    const std::lock_guard lock(requestedMutex);
    // Stores a copy before the real call, so the record holds the settings as asked for, even if
    // the terminal keeps only part of them. A later request on the same descriptor replaces the
    // earlier one.
    requestedSettings[fd] = *t;
  }
  return __real_tcsetattr(fd, action, t);
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Returns nullopt when nothing was requested on fd since the last forget. The refused-mode test
// relies on this to show that no setting was attempted.
std::optional<termios> RequestedSettings(int fd) {
  const std::lock_guard lock(requestedMutex);
  const auto it = requestedSettings.find(fd);
  if (it == requestedSettings.end()) return std::nullopt;
  return it->second;
}

void ForgetRequestedSettings() {
  const std::lock_guard lock(requestedMutex);
  requestedSettings.clear();
}

// Sets or unsets an environment variable for the scope.
class ScopedEnv {
 public:
  // Reads the old value before setting the new one. An unset variable is remembered as an empty
  // optional, so the destructor unsets it again rather than setting it to an empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // A null value unsets the variable; any other value, including an empty string, overwrites it.
  void Set(const char* value) {
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer. If
    // it fails, the constructor throws and no directory is left to remove.
    std::string pattern = (fs::temp_directory_path() / "zr40-comm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // Removes the directory with everything the test created in it, symlinks included.
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Counts the entries in /proc/self/fd. Counts taken before and after a failed Open must match,
// which shows the failure closed every descriptor it opened.
std::size_t OpenDescriptorCount() {
  return std::size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = 5s) {
  const auto end = Clock::now() + deadline;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

Bytes AllByteValues() {
  Bytes bytes(256);
  // Each value from 0 to 255 appears once, in ascending order.
  for (int i = 0; i < 256; ++i) bytes[std::size_t(i)] = std::uint8_t(i);
  return bytes;
}

// Reads until `count` bytes came in or five seconds passed.
Bytes ReadAtLeast(comm::Handle port, std::size_t count) {
  Bytes got;
  const auto end = Clock::now() + 5s;
  // Stops once enough bytes are in, the five seconds are over, or Read fails. A Read that returns
  // 0 after its interval simply loops again.
  while (got.size() < count && Clock::now() < end) {
    std::uint8_t buffer[512];
    const long n = comm::Read(port, buffer, sizeof buffer);
    if (n < 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// ---- Name resolution --------------------------------------------------

class ResolvePortPathTest : public ::testing::Test {
 protected:
  // Entries go under $XDG_CONFIG_HOME/zr40/com. HOME points at a missing folder, so no other
  // folder can supply an entry.
  fs::path UserComDir() const { return configHome_.Path() / "zr40" / "com"; }

  void MakeUserEntry(const std::string& name, const fs::path& target) {
    fs::create_directories(UserComDir());
    fs::create_symlink(target, UserComDir() / name);
  }

  TempDir configHome_;
  ScopedEnv comDir_{"ZR40_COM_DIR", nullptr};
  // configHome_ is declared before xdg_, so the temporary folder already exists when its path is
  // put into XDG_CONFIG_HOME.
  ScopedEnv xdg_{"XDG_CONFIG_HOME", configHome_.Path().c_str()};
  ScopedEnv home_{"HOME", "/nonexistent-home"};
};

TEST_F(ResolvePortPathTest, NamesOtherThanCom1ToCom9ResolveToNothing) {
  comDir_.Set("/ports");
  // Only COM followed by a single digit from 1 to 9 resolves, in any letter case. Spaces, 0, two
  // digits, a missing digit or another prefix all give an empty string.
  for (const char* name : {"COM0", "COM10", "COM", "COMA", "LPT1", "CON1", "", " COM1", "COM1 ", "COM-1"}) {
    EXPECT_EQ(comm::ResolvePortPath(name), "") << '"' << name << '"';
  }
}

TEST_F(ResolvePortPathTest, ComDirVariableIsTheOnlyPlaceLooked) {
  // This user entry for com1 is ignored once ZR40_COM_DIR is set.
  MakeUserEntry("com1", "/dev/null");
  comDir_.Set("/nonexistent/ports");
  // The path is built in ZR40_COM_DIR with the name in lower case, whether or not the path exists.
  EXPECT_EQ(comm::ResolvePortPath("COM1"), "/nonexistent/ports/com1");
  EXPECT_EQ(comm::ResolvePortPath("com5"), "/nonexistent/ports/com5");
  EXPECT_EQ(comm::ResolvePortPath("cOm9"), "/nonexistent/ports/com9");
}

// A name with no user entry maps to /dev/ttyS followed by the digit minus one, so COM1 gives ttyS0
// and COM9 gives ttyS8. An entry, even a dangling one, wins over that mapping.
TEST_F(ResolvePortPathTest, UserEntryWhenPresentElseSerialDevice) {
  MakeUserEntry("com2", "/dev/null");
  MakeUserEntry("com4", "/nonexistent/device");
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"COM2", (UserComDir() / "com2").string()},
      {"com4", (UserComDir() / "com4").string()},  // a dangling link still counts
      {"COM1", "/dev/ttyS0"},
      {"COM9", "/dev/ttyS8"},
  };
  // An empty ZR40_COM_DIR counts as unset.
  for (const char* comDir : {static_cast<const char*>(nullptr), ""}) {
    comDir_.Set(comDir);
    for (const auto& c : cases) {
      EXPECT_EQ(comm::ResolvePortPath(c.name), c.expected)
          << c.name << (comDir ? " with ZR40_COM_DIR empty" : " with ZR40_COM_DIR unset");
    }
  }
}

TEST_F(ResolvePortPathTest, UserFolderDefaultsToConfigInHome) {
  TempDir home;
  home_.Set(home.Path().c_str());
  const fs::path entry = home.Path() / ".config" / "zr40" / "com" / "com3";
  fs::create_directories(entry.parent_path());
  fs::create_symlink("/dev/null", entry);
  // An unset, empty or relative XDG_CONFIG_HOME falls back to $HOME/.config.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    xdg_.Set(xdg);
    EXPECT_EQ(comm::ResolvePortPath("COM3"), entry.string()) << (xdg ? xdg : "unset");
  }
}

// ---- Opening ------------------------------------------------------------

TEST(OpenTest, RefusesWhatIsNotAFreeTerminal) {
  TempDir dir;
  ScopedEnv comDir("ZR40_COM_DIR", dir.Path().c_str());
  std::ofstream(dir.Path() / "com5") << "not a terminal";
  fs::create_symlink("/nonexistent/device", dir.Path() / "com6");
  const std::size_t descriptorsBefore = OpenDescriptorCount();
  // COM4 has no entry in the folder, COM5 is a regular file, COM6 is a dangling link and LPT1 is
  // no port name. Each open fails, and the descriptor count shows that none leaves anything open.
  for (const char* name : {"COM4" /* no entry */, "COM5", "COM6", "LPT1"}) {
    EXPECT_EQ(comm::Open(name), comm::kInvalidHandle) << name;
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

TEST(OpenTest, NeverReturnsAStandardStreamNumber) {
  PrinterEmulator printer(3);
  int saved[3];
  // The standard streams are first copied to numbers of 10 and above, with close-on-exec, and then
  // closed. The lowest free descriptor is therefore 0 when Open runs.
  for (int fd = 0; fd < 3; ++fd) saved[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  for (int fd = 0; fd < 3; ++fd) close(fd);
  const comm::Handle port = comm::Open("COM3");
  for (int fd = 0; fd < 3; ++fd) {
    // The streams are restored before any assertion, so gtest's output reaches the real stdout and
    // stderr.
    dup2(saved[fd], fd);
    close(saved[fd]);
  }
  // Open returned a number above 2 although 0 to 2 were free, and the byte written through it
  // reaches the emulator.
  ASSERT_GT(port, 2);
  const std::uint8_t byte = 0x5A;
  EXPECT_TRUE(comm::Write(port, &byte, 1));
  ASSERT_TRUE(printer.WaitForReceived(1));
  EXPECT_EQ(printer.ReceivedBytes(), Bytes{0x5A});
  EXPECT_TRUE(comm::Close(port));
}

class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The emulator is created before Open so that COM3 exists. It is held in an optional so that a
    // test can destroy it to hang up the far end.
    printer_.emplace(3);
    port_ = comm::Open("COM3");
    ASSERT_GT(port_, 2);
  }
  void TearDown() override { comm::Close(port_); }

  termios CurrentSettings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(port_, &t), 0);
    return t;
  }

  std::optional<PrinterEmulator> printer_;
  comm::Handle port_ = comm::kNoHandle;
};

TEST_F(PortTest, OpensRawBlockingAndPrivateToThisProgram) {
  const termios t = CurrentSettings();
  // Raw mode: no canonical input, echo or signal keys, no software flow control or CR/NL
  // translation, and no output processing.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  // VMIN 1 with VTIME 0 makes a bare read block until at least one byte arrives. The descriptor
  // stays blocking and is closed on exec.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(fcntl(port_, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(port_, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(PortTest, SecondOpenFailsUntilTheFirstIsClosed) {
  const std::size_t descriptorsBefore = OpenDescriptorCount();
  // While the first handle is open, a second Open of COM3 is refused and leaves no descriptor
  // behind. After Close, COM3 opens again.
  EXPECT_EQ(comm::Open("COM3"), comm::kInvalidHandle);
  EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);

  ASSERT_TRUE(comm::Close(port_));
  port_ = comm::Open("COM3");
  EXPECT_GT(port_, 2);
}

TEST_F(PortTest, ClosedPortCanBeOpenedByAnotherUser) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as another user";
  }
  // The emulator still holds the line open, so anything Open set on it
  // outlives Close unless Close undoes it.
  ASSERT_EQ(chmod(printer_->DevicePath().c_str(), 0666), 0);
  ASSERT_TRUE(comm::Close(port_));
  port_ = comm::kNoHandle;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child drops to another user id and tries to open the device. Exit code 0 means the open
    // succeeded.
    const bool opened = setuid(65534) == 0 && open(printer_->DevicePath().c_str(), O_RDWR | O_NOCTTY) >= 0;
    _exit(opened ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// ---- Line mode ----------------------------------------------------------

constexpr tcflag_t kModeFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

// The pseudo-terminal hides size and parity, so those are checked in the recorded request, and
// speed and stop bits on the line itself. Mark parity is PARENB|PARODD|CMSPAR and space parity is
// PARENB|CMSPAR. 1.5 stop bits are requested as CSTOPB. Letters may be lower case, and blanks
// around fields are allowed.
TEST_F(PortTest, AppliesModeStrings) {
  // In this order every mode changes something the one before it set.
  const struct {
    const char* mode;
    speed_t speed;
    tcflag_t flags;
  } cases[] = {
      {"38400,N,8,1", B38400, CS8},
      {"2400,E,7,1", B2400, CS7 | PARENB},
      {"4800,O,7,2", B4800, CS7 | PARENB | PARODD | CSTOPB},
      {"1200,M,8,1", B1200, CS8 | PARENB | PARODD | CMSPAR},
      {"19200,S,6,1", B19200, CS6 | PARENB | CMSPAR},
      {"110,n,5,1.5", B110, CS5 | CSTOPB},
      {"115200,e,8,2", B115200, CS8 | PARENB | CSTOPB},
      {" 57600 , N , 8 , 1 ", B57600, CS8},
      {"2400,N,8,1", B2400, CS8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ForgetRequestedSettings();
    ASSERT_TRUE(comm::ApplyMode(port_, c.mode));
    const auto requested = RequestedSettings(port_);
    ASSERT_TRUE(requested.has_value());
    EXPECT_EQ(requested->c_cflag & kModeFlags, c.flags);
    EXPECT_EQ(requested->c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(requested->c_lflag & ICANON, 0u);
    const termios actual = CurrentSettings();
    EXPECT_EQ(cfgetospeed(&actual), c.speed);
    EXPECT_EQ(cfgetispeed(&actual), c.speed);
    // The pseudo-terminal keeps CSTOPB, so the stop bit can be checked on the actual settings as
    // well.
    EXPECT_EQ(actual.c_cflag & CSTOPB, c.flags & CSTOPB);
  }
}

TEST_F(PortTest, RefusedModeLeavesTheSettings) {
  ASSERT_TRUE(comm::ApplyMode(port_, "4800,O,7,2"));
  const termios before = CurrentSettings();
  ForgetRequestedSettings();
  // Each string is refused for one of these reasons: a wrong field count, a trailing comma, a bad
  // parity letter, data bits outside 5 to 8, stop bits other than 1, 1.5 or 2, a non-standard,
  // zero or signed speed, trailing junk, a blank inside a number, or another separator.
  for (const char* mode : {"fast", "", "38400", "38400,N,8", "38400,N,8,1,", "38400,X,8,1",
                           "38400,NN,8,1", "38400,N,9,1", "38400,N,4,1", "38400,N,8,3",
                           "38400,N,8,1.25", "12345,N,8,1", "0,N,8,1", "-9600,N,8,1",
                           "+9600,N,8,1", "38400,N,8,1x", "38400,N,8,1 junk", "384 00,N,8,1",
                           "38400;N;8;1"}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(comm::ApplyMode(port_, mode));
    const termios after = CurrentSettings();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  }
  // No refused string ever reached tcsetattr, so a refusal leaves the line untouched rather than
  // setting it back.
  EXPECT_FALSE(RequestedSettings(port_).has_value());
}

// ---- Writing ------------------------------------------------------------

TEST_F(PortTest, WritesEveryByteValueUntranslated) {
  Bytes sent;
  // 256 copies of every byte value, 65536 bytes in all, go out in a single Write, which has to
  // deliver every one of them.
  for (int i = 0; i < 256; ++i) {
    const Bytes values = AllByteValues();
    sent.insert(sent.end(), values.begin(), values.end());
  }
  ASSERT_TRUE(comm::Write(port_, sent.data(), sent.size()));
  ASSERT_TRUE(printer_->WaitForReceived(sent.size()));
  EXPECT_TRUE(printer_->ReceivedBytes() == sent);
}

TEST_F(PortTest, OneByteWriteSendsExactlyThatByte) {
  for (const std::uint8_t byte : {0x0A, 0x0D, 0x11, 0x13, 0x00, 0xFF}) {
    SCOPED_TRACE(int(byte));
    printer_->ClearReceived();
    ASSERT_TRUE(comm::Write(port_, &byte, 1));
    ASSERT_TRUE(printer_->WaitForReceived(1));
    // The 50 ms wait after the first byte arrives would let any extra byte show up, such as a CR
    // added to 0x0A.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(printer_->ReceivedBytes(), Bytes{byte});
  }
}

// ---- Reading ------------------------------------------------------------

TEST_F(PortTest, ReadsEveryByteValueUntranslated) {
  printer_->Send(AllByteValues());
  EXPECT_EQ(ReadAtLeast(port_, 256), AllByteValues());
}

// Ten bytes 10 ms apart stay within the default 50 ms interval, so a single Read returns all ten.
TEST_F(PortTest, BytesWithShortGapsAreOneBurst) {
  const Bytes sent = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::thread sender([&] { printer_->SendPaced(sent, 10ms); });
  ASSERT_TRUE(comm::WaitForInput(port_));
  std::uint8_t buffer[64];
  const long n = comm::Read(port_, buffer, sizeof buffer);
  sender.join();
  EXPECT_EQ(Bytes(buffer, buffer + std::max(n, 0L)), sent);
}

// The second burst goes out once the first read has ended, which it does
// only after the interval passed without a byte.
TEST_F(PortTest, PauseLongerThanTheIntervalEndsABurst) {
  const Bytes first = {0x1B, 0x40, 0x0A};
  const Bytes second = {0x21, 0x22, 0x23, 0x24};
  std::uint8_t buffer[64];
  printer_->Send(first);
  ASSERT_TRUE(comm::WaitForInput(port_));
  const long n1 = comm::Read(port_, buffer, sizeof buffer);
  EXPECT_EQ(Bytes(buffer, buffer + std::max(n1, 0L)), first);
  printer_->Send(second);
  ASSERT_TRUE(comm::WaitForInput(port_));
  const long n2 = comm::Read(port_, buffer, sizeof buffer);
  EXPECT_EQ(Bytes(buffer, buffer + std::max(n2, 0L)), second);
}

TEST_F(PortTest, CapacityCapsAReadAndTheRestStaysWaiting) {
  Bytes sent(20);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = std::uint8_t(0xA0 + i);
  printer_->Send(sent);
  ASSERT_TRUE(WaitUntil([&] { return comm::WaitingInput(port_) == 20; }));

  std::uint8_t buffer[32];
  std::fill(std::begin(buffer), std::end(buffer), 0x55);
  // Read takes at most the count it is given and writes nothing past it, as the untouched 0x55
  // fill shows. The other 12 bytes stay waiting.
  ASSERT_EQ(comm::Read(port_, buffer, 8), 8);
  EXPECT_EQ(Bytes(buffer, buffer + 8), Bytes(sent.begin(), sent.begin() + 8));
  EXPECT_EQ(Bytes(buffer + 8, buffer + 32), Bytes(24, 0x55));
  EXPECT_EQ(comm::WaitingInput(port_), 12);

  ASSERT_EQ(comm::Read(port_, buffer, sizeof buffer), 12);
  EXPECT_EQ(Bytes(buffer, buffer + 12), Bytes(sent.begin() + 8, sent.end()));
  EXPECT_EQ(comm::WaitingInput(port_), 0);
}

TEST_F(PortTest, ReadWithNothingComingReturnsZeroAfterTheInterval) {
  // A negative interval is refused.
  EXPECT_FALSE(comm::SetReadInterval(port_, -1));
  const struct {
    const char* what;
    std::optional<int> set;
    double expectedMs;
  } cases[] = {{"default", std::nullopt, 50}, {"set", 200, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.set) {
      ASSERT_TRUE(comm::SetReadInterval(port_, *c.set));
    }
    std::uint8_t buffer[8];
    const auto start = Clock::now();
    EXPECT_EQ(comm::Read(port_, buffer, sizeof buffer), 0);
    const double elapsedMs = Milliseconds(Clock::now() - start);
    EXPECT_GE(elapsedMs, c.expectedMs - 1);
    EXPECT_LT(elapsedMs, c.expectedMs + 1000);
  }
}

TEST_F(PortTest, WaitingInputCountsReceivedBytes) {
  EXPECT_EQ(comm::WaitingInput(port_), 0);
  printer_->Send({1, 2, 3, 4, 5});
  // Counts add up across two sends, from 5 to 8, and a read of all eight brings the count back to
  // 0.
  EXPECT_TRUE(WaitUntil([&] { return comm::WaitingInput(port_) == 5; }));
  printer_->Send({6, 7, 8});
  EXPECT_TRUE(WaitUntil([&] { return comm::WaitingInput(port_) == 8; }));
  EXPECT_EQ(ReadAtLeast(port_, 8).size(), 8u);
  EXPECT_EQ(comm::WaitingInput(port_), 0);
}

// ---- Waiting for input --------------------------------------------------

// WaitForInput under way in a thread of its own: its result, and the thread.
struct Waiting {
  std::future<bool> result;
  // The thread id from gettid, which lets the test look up that thread's activity.
  pid_t thread;
};

Waiting WaitInThread(comm::Handle port) {
  std::promise<pid_t> started;
  std::future<pid_t> thread = started.get_future();
  // The promise is fulfilled inside the new thread before the wait starts, so thread.get() returns
  // once that thread is running. A std::async future blocks in its destructor until the task ends,
  // so a wait that never ends would hang the test.
  std::future<bool> result = std::async(std::launch::async, [port, started = std::move(started)]() mutable {
    started.set_value(gettid());
    return comm::WaitForInput(port);
  });
  return {std::move(result), thread.get()};
}

// Whether the wait is still under way after `spell`; what its thread does in
// the spell, from a moment it sleeps, is judged as a wait.
bool WaitsThrough(Waiting& waiting, std::chrono::milliseconds spell) {
  EXPECT_TRUE(AwaitSleeping(waiting.thread)) << "the waiting thread does not go to sleep";
  const std::optional<ThreadActivity> before = ActivityOfThread(waiting.thread);
  const bool waited = waiting.result.wait_for(spell) == std::future_status::timeout;
  const std::optional<ThreadActivity> after = ActivityOfThread(waiting.thread);
  // The activity difference goes to ExpectAWait only when the wait lasted the whole spell and both
  // snapshots exist.
  if (waited && before && after) ExpectAWait(*after - *before);
  return waited;
}

TEST_F(PortTest, WaitForInputSleepsUntilInputArrives) {
  Waiting waiting = WaitInThread(port_);
  // With no input, the wait is still sleeping after 300 ms. A single byte then makes it return
  // true, and the byte stays unread, so WaitingInput reports 1.
  EXPECT_TRUE(WaitsThrough(waiting, 300ms));
  printer_->Send({0x42});
  ASSERT_EQ(waiting.result.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(waiting.result.get());
  EXPECT_EQ(comm::WaitingInput(port_), 1);
}

TEST_F(PortTest, CloseReleasesAWaitInAnotherThread) {
  Waiting waiting = WaitInThread(port_);
  EXPECT_TRUE(WaitsThrough(waiting, 200ms));
  // A Close on the main thread makes the wait in the other thread return false.
  ASSERT_TRUE(comm::Close(port_));
  const bool released = waiting.result.wait_for(5s) == std::future_status::ready;
  // A byte still wakes a poll on the closed line, so a failure does not
  // leave the thread hanging.
  if (!released) printer_->Send({0x42});
  EXPECT_TRUE(released);
  EXPECT_FALSE(waiting.result.get());
}

// The far end gone for good: poll would report the hang-up at once, over
// and over, so the wait sleeps in the kernel until the port is closed.
TEST_F(PortTest, HungUpLineWaitsWithoutSpinningUntilClosed) {
  // Destroying the emulator hangs up the far end. The Read then gives 0 or an error, and the wait
  // must sleep through a full second until Close makes it return false.
  printer_.reset();
  std::uint8_t buffer[8];
  EXPECT_LE(comm::Read(port_, buffer, sizeof buffer), 0);
  Waiting waiting = WaitInThread(port_);
  EXPECT_TRUE(WaitsThrough(waiting, 1s));
  ASSERT_TRUE(comm::Close(port_));
  ASSERT_EQ(waiting.result.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(waiting.result.get());
}

// ---- Handles that are not open ports ----------------------------------

TEST(NotOpenHandleTest, EveryOperationFailsCleanly) {
  PrinterEmulator printer(3);
  // A handle that Open really returned and Close then closed, which is a stale number rather than
  // a made-up one.
  const comm::Handle closed = comm::Open("COM3");
  ASSERT_GT(closed, 2);
  ASSERT_TRUE(comm::Close(closed));

  const struct {
    const char* what;
    comm::Handle handle;
  } cases[] = {
      {"kNoHandle", comm::kNoHandle},
      {"kInvalidHandle", comm::kInvalidHandle},
      {"standard output", STDOUT_FILENO},
      {"closed port", closed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t buffer[4] = {0x55, 0x55, 0x55, 0x55};
    // On every handle, each call fails with false or -1. The buffer keeps its 0x55 bytes, and
    // nothing reaches the emulator.
    EXPECT_FALSE(comm::SetReadInterval(c.handle, 10));
    EXPECT_FALSE(comm::ApplyMode(c.handle, "9600,N,8,1"));
    EXPECT_EQ(comm::WaitingInput(c.handle), -1);
    EXPECT_EQ(comm::Read(c.handle, buffer, sizeof buffer), -1);
    EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes(4, 0x55));
    EXPECT_FALSE(comm::Write(c.handle, buffer, sizeof buffer));
    const auto start = Clock::now();
    EXPECT_FALSE(comm::WaitForInput(c.handle));
    // Even on a bad handle, WaitForInput returns false only after at least 90 ms.
    EXPECT_GE(Milliseconds(Clock::now() - start), 90.0);
    // Close refuses standard output too, so the test's own output is not closed.
    EXPECT_FALSE(comm::Close(c.handle));
  }
  EXPECT_TRUE(printer.ReceivedBytes().empty());
}

}  // namespace
