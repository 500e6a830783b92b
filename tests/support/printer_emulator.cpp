/*
 * Emulates a printer at the far end of a pseudo-terminal. The program opens it as a COM port
 * through a symlink in a temporary folder named by ZR40_COM_DIR. A reader thread logs each chunk
 * the program writes and, under mutex_, matches it against rules, each a command, a parameter
 * count and a responder. Answers go into outbox_ with a due time, and a sender thread writes them
 * out, whole or split into bursts and paced per byte. ActAsPrinter and ActAsSerialNumberPrinter
 * install rules that answer from model_, which tests read and change under the same mutex. HangUp
 * closes the line and Reconnect opens a new one.
 */
#include "printer_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Compares from the back, so a command is found at the end of what has arrived. A tail longer than
// the bytes never matches.
bool EndsWith(const Bytes& bytes, const Bytes& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
}

using Model = PrinterEmulator::Model;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kGs = 0x1D;
constexpr std::uint8_t kDone = 0xAA;
constexpr std::uint8_t kFailed = 0xEE;
constexpr std::uint8_t kPrintFlagBits = 0x67;
constexpr std::size_t kVersionLength = 15;
constexpr std::uint8_t kBlockAck = 0x42;
constexpr std::uint8_t kLogoFinished = 0xAB;
constexpr std::size_t kLogoRowBytes = 48;

// The serial-number mode: requests open with the preamble, replies with the
// header, whose byte 3 is the frame's length.
constexpr std::array<std::uint8_t, 3> kSerialPreamble = {0x1B, 0x53, 0x4E};
constexpr std::uint8_t kSerialRead = 0x51;
constexpr std::uint8_t kSerialWrite = 0x49;
constexpr std::size_t kSerialDigits = 12;
constexpr std::size_t kSerialFrameLength = 36;
constexpr std::array<std::uint8_t, 6> kSerialHeader = {0x02, 0x53, 0x4E, kSerialFrameLength, 0x5A, 0x52};
// A request: the preamble and the command byte.
Bytes SerialRequest(std::uint8_t command) {
  Bytes request(kSerialPreamble.begin(), kSerialPreamble.end());
  request.push_back(command);
  return request;
}
// A start bit, 8 data bits and a stop bit at 2400 baud.
constexpr auto kSerialByteTime = std::chrono::nanoseconds(10'000'000'000 / 2400);
// Longer than the 50 ms of quiet that ends a burst for the program.
constexpr auto kBurstGap = std::chrono::milliseconds(100);

// Lowest byte first: 0x1234 at width 2 gives 34 12.
void AppendLittleEndian(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint16_t LittleEndian16(std::uint8_t low, std::uint8_t high) {
  return std::uint16_t(low | high << 8);
}

bool AllDigits(const Bytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](std::uint8_t b) { return b >= '0' && b <= '9'; });
}

// One byte: 1 with paper, 0 without.
Bytes Print(Model& m, const Bytes&) { return {std::uint8_t(m.hasPaper ? 1 : 0)}; }

// The version text, padded with zeros or cut to 15 bytes, then the checksums.
Bytes ReadFirmwareVersion(Model& m, const Bytes&) {
  Bytes answer(m.firmwareVersion.begin(), m.firmwareVersion.end());
  answer.resize(kVersionLength, 0x00);
  answer.insert(answer.end(), m.firmwareChecksums.begin(), m.firmwareChecksums.end());
  return answer;
}

// A failing clock answers a single zero byte in place of the time.
Bytes ReadClock(Model& m, const Bytes&) {
  if (m.clockFails) return {0x00};
  return Bytes(m.clock.begin(), m.clock.end());
}

// Three two-byte multipliers and the decimals byte, 7 bytes in all, the layout SetMultipliers
// takes.
Bytes ReadMultipliers(Model& m, const Bytes&) {
  Bytes answer;
  for (const std::uint16_t multiplier : {m.coinMultiplier, m.noteMultiplier, m.payoutMultiplier}) {
    AppendLittleEndian(answer, multiplier, 2);
  }
  answer.push_back(m.decimals);
  return answer;
}

// Only the flag bits of 0x67 are kept, and the mask leaves bits 3 and 4 clear for the date format.
// For example, flags 0xFF with format 2 give 0x67 | 0x10 = 0x77.
Bytes ReadPrintStatus(Model& m, const Bytes&) {
  return {std::uint8_t((m.printFlags & kPrintFlagBits) | (m.dateFormat & 0x03) << 3)};
}

// Four totals of four bytes each, lowest byte first: 16 bytes.
Bytes ReadSummary(Model& m, const Bytes&) {
  Bytes answer;
  for (const std::uint32_t total : {m.coinTotal, m.noteTotal, m.payoutTotal, m.ticketsOut}) {
    AppendLittleEndian(answer, total, 4);
  }
  return answer;
}

// A failing erase leaves every total as it was.
Bytes EraseRecords(Model& m, const Bytes&) {
  if (m.eraseFails) return {kFailed};
  m.coinTotal = m.noteTotal = m.payoutTotal = m.ticketsOut = 0;
  return {kDone};
}

Bytes Cut(Model&, const Bytes&) { return {}; }

// YYMMDDhhmm; the seconds start again at 00.
Bytes SetClock(Model& m, const Bytes& p) {
  // Any byte that is not a digit rejects the whole setting and keeps the old clock.
  if (!AllDigits(p)) return {kFailed};
  m.clock = std::string(p.begin(), p.end()) + "00";
  return {kDone};
}

Bytes SetDateFormat(Model& m, const Bytes& p) {
  // The single parameter comes from the table's count of 1. A byte outside '0' to '3' is taken
  // without change and without answer.
  if (p[0] >= '0' && p[0] <= '3') m.dateFormat = std::uint8_t(p[0] - '0');
  return {};
}

Bytes SetSerialNumberPrinting(Model& m, const Bytes& p) {
  // Only 0 and 1 change the setting; any other byte is ignored.
  if (p[0] <= 0x01) m.printsSerialNumber = p[0] == 0x01;
  return {};
}

// Seven parameters: three little-endian pairs, then the decimals.
Bytes SetMultipliers(Model& m, const Bytes& p) {
  m.coinMultiplier = LittleEndian16(p[0], p[1]);
  m.noteMultiplier = LittleEndian16(p[2], p[3]);
  m.payoutMultiplier = LittleEndian16(p[4], p[5]);
  m.decimals = p[6];
  return {};
}

// The date format shares the status byte but has its own command.
Bytes SetPrintStatus(Model& m, const Bytes& p) {
  // Bits outside the mask are dropped, so they never reach ReadPrintStatus.
  m.printFlags = p[0] & kPrintFlagBits;
  return {};
}

// ESC and the command byte, then the symbol and the 265 bytes that follow.
constexpr std::size_t kFormatParams = 266;

template <std::uint8_t Command>
Bytes SetFormat(Model& m, const Bytes& p) {
  Bytes block{kEsc, Command};
  block.insert(block.end(), p.begin(), p.end());
  m.formatBlocks.push_back(std::move(block));
  return {m.formatAnswer};
}

// One row of the printer's command table: the bytes that open the command, how many parameter
// bytes follow, and the function that acts on the model and gives the answer.
struct PrinterCommand {
  Bytes command;
  std::size_t paramCount;
  Bytes (*act)(Model&, const Bytes& params);
};

// ActAsPrinter turns each entry into a rule. An entry whose function gives no bytes sends nothing.
const PrinterCommand kPrinterCommands[] = {
    {{kEsc, 0xFA}, 0, Print},  // coin ticket
    {{kEsc, 0xFB}, 0, Print},  // note ticket
    {{kEsc, 0xFC}, 0, Print},  // payout ticket
    {{kGs, 0xF0}, 0, Print},   // daily report
    {{kGs, 0xF1}, 0, Print},   // history report
    {{kGs, 0xF9}, 0, ReadFirmwareVersion},
    {{kEsc, 0xF0}, 0, ReadClock},
    {{kGs, 0xF5}, 0, ReadMultipliers},
    {{kGs, 0xF7}, 0, ReadPrintStatus},
    {{kEsc, 0xF4}, 0, ReadSummary},
    {{kEsc, 0xF3}, 0, EraseRecords},
    {{kEsc, 0xF5}, 0, Cut},  // full cut
    {{kEsc, 0xF6}, 0, Cut},  // part cut
    {{kEsc, 0xF1}, 10, SetClock},
    {{kEsc, 0xF9}, 1, SetDateFormat},
    {{kEsc, 0xE6}, 1, SetSerialNumberPrinting},
    {{kGs, 0xF6}, 7, SetMultipliers},
    {{kEsc, 0xF7}, 1, SetPrintStatus},
    {{kEsc, 0xFD}, kFormatParams, SetFormat<0xFD>},  // coin format
    {{kEsc, 0xFE}, kFormatParams, SetFormat<0xFE>},  // note format
    {{kEsc, 0xFF}, kFormatParams, SetFormat<0xFF>},  // payout format
};

}  // namespace

// If any step fails, whatever was made so far is released. Release closes only descriptors that
// are not negative and joins only joinable threads.
PrinterEmulator::PrinterEmulator(int comNumber) {
  try {
    OpenTerminal();
    LinkAsCom(comNumber);
    if (pipe2(wakePipe_, O_CLOEXEC) != 0) ThrowErrno("pipe2");
    reader_ = std::thread(&PrinterEmulator::ReadLoop, this);
    sender_ = std::thread(&PrinterEmulator::SendLoop, this);
  } catch (...) {
    Release();
    throw;
  }
}

PrinterEmulator::~PrinterEmulator() { Release(); }

// The slave path is what the COM link points at, and the master is where the emulator reads and
// writes. slave_ stays open so that LineInSerialNumberMode can read the line settings.
void PrinterEmulator::OpenTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) ThrowErrno("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) ThrowErrno("grantpt/unlockpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) ThrowErrno("ptsname_r");
  devicePath_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) ThrowErrno("open " + devicePath_);
  // Raw from the start: a fresh terminal echoes what it receives, which
  // would come back to us as if the program had sent it.
  termios t;
  if (tcgetattr(slave_, &t) != 0) ThrowErrno("tcgetattr");
  cfmakeraw(&t);
  if (tcsetattr(slave_, TCSANOW, &t) != 0) ThrowErrno("tcsetattr");
}

// Creates a fresh folder under TMPDIR, or /tmp, holding a link named comN to the slave path, so
// COM 3 becomes com3. It then points ZR40_COM_DIR at that folder and remembers any earlier value
// for Release to restore.
void PrinterEmulator::LinkAsCom(int comNumber) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zr40-com-XXXXXX";
  if (!mkdtemp(pattern.data())) ThrowErrno("mkdtemp " + pattern);
  comDir_ = pattern;
  linkPath_ = comDir_ + "/com" + std::to_string(comNumber);
  if (symlink(devicePath_.c_str(), linkPath_.c_str()) != 0) {
    // Cleared so that Release does not unlink a path this emulator never created.
    linkPath_.clear();
    ThrowErrno("symlink");
  }
  const char* previous = std::getenv("ZR40_COM_DIR");
  hadComDir_ = previous != nullptr;
  if (previous) previousComDir_ = previous;
  setenv("ZR40_COM_DIR", comDir_.c_str(), 1);
  ownsComDirVariable_ = true;
}

// A byte on the wake pipe ends the reader's poll. It is read back after the join, so a reader
// started later by Reconnect does not stop at once.
void PrinterEmulator::StopReader() {
  if (!reader_.joinable()) return;
  char wake = 0;
  [[maybe_unused]] ssize_t n = write(wakePipe_[1], &wake, 1);
  reader_.join();
  n = read(wakePipe_[0], &wake, 1);
}

// The reader goes first because it polls master_. writeMutex_ keeps a send from writing while the
// descriptors close; after this, WriteAll drops what it is given.
void PrinterEmulator::HangUp() {
  StopReader();
  const std::lock_guard lock(writeMutex_);
  for (int* fd : {&master_, &slave_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

// A new pair gets a new slave path, so the link is replaced before the new reader starts.
void PrinterEmulator::Reconnect() {
  {
    const std::lock_guard lock(writeMutex_);
    OpenTerminal();
  }
  unlink(linkPath_.c_str());
  if (symlink(devicePath_.c_str(), linkPath_.c_str()) != 0) ThrowErrno("symlink");
  reader_ = std::thread(&PrinterEmulator::ReadLoop, this);
}

// Stops the reader, then the sender, and only then closes descriptors and restores the environment
// and files, so neither thread touches a closed descriptor.
void PrinterEmulator::Release() {
  StopReader();
  if (sender_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      // Set under mutex_ so the sender's wait cannot miss it; replies still queued are dropped.
      stopping_ = true;
    }
    outboxCv_.notify_all();
    sender_.join();
  }
  for (int* fd : {&master_, &slave_, &wakePipe_[0], &wakePipe_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (ownsComDirVariable_) {
    if (hadComDir_) {
      setenv("ZR40_COM_DIR", previousComDir_.c_str(), 1);
    } else {
      unsetenv("ZR40_COM_DIR");
    }
  }
  if (!linkPath_.empty()) unlink(linkPath_.c_str());
  if (!comDir_.empty()) rmdir(comDir_.c_str());
}

void PrinterEmulator::Send(const Bytes& bytes) { WriteAll(bytes.data(), bytes.size()); }

// Byte i goes out at start plus i gaps: with a 10 ms gap, the fourth byte goes at 30 ms.
void PrinterEmulator::SendPaced(const Bytes& bytes, std::chrono::milliseconds gap) {
  // Paced from the first byte, so that a late wake-up does not push back
  // every byte after it.
  const auto start = Clock::now();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::this_thread::sleep_until(start + gap * i);
    WriteAll(&bytes[i], 1);
  }
}

void PrinterEmulator::ReplyTo(const Bytes& command, const Bytes& reply,
                              std::chrono::milliseconds delay) {
  // A fixed reply, with no parameters.
  ReplyTo(command, 0, [reply](const Bytes&) { return reply; }, delay);
}

void PrinterEmulator::ReplyTo(const Bytes& command, std::size_t paramCount, Responder respond,
                              std::chrono::milliseconds delay) {
  // The responder's bytes go out in one piece at full speed, after the delay.
  AddRule({command, paramCount,
           [respond = std::move(respond)](const Bytes& params) { return Outgoing{respond(params), {}, {}}; }, delay});
}

// A later rule for the same command replaces the earlier one.
void PrinterEmulator::AddRule(Rule rule) {
  const std::lock_guard lock(mutex_);
  const auto same = std::find_if(rules_.begin(), rules_.end(),
                                 [&](const Rule& r) { return r.command == rule.command; });
  if (same != rules_.end()) {
    *same = std::move(rule);
  } else {
    rules_.push_back(std::move(rule));
  }
}

// The logo commands take two size bytes. Record search takes six parameters, which come back at
// the start of its answer.
void PrinterEmulator::ActAsPrinter() {
  for (const PrinterCommand& c : kPrinterCommands) {
    ReplyTo(c.command, c.paramCount,
            [this, act = c.act](const Bytes& params) { return act(model_, params); });
  }
  for (const Bytes& command : {Bytes{kGs, 0xF4}, Bytes{kGs, 0xF8}, Bytes{kGs, 0xFA}}) {
    ReplyTo(command, 2, [this, command](const Bytes& params) { return StartLogo(command, params); });
  }
  ReplyTo({kGs, 0xF2}, 6, [this](const Bytes& params) { return AnswerRecordSearch(params); });
}

// Called with mutex_ held. A split answer queues its rest behind a pause
// longer than the 50 ms that end a burst.
Bytes PrinterEmulator::AnswerRecordSearch(const Bytes& params) {
  // A set status replaces the whole answer with that one byte. Otherwise the answer holds the six
  // parameters, the flag, the decimals, 14 bytes per day, the marker and the serial. When cutAfter
  // is above 0 and below the length, only that many bytes are kept.
  const RecordReport& report = model_.recordReport;
  if (report.status) return {*report.status};
  Bytes answer(params.begin(), params.end());
  answer.push_back(report.exportFlag);
  answer.push_back(report.decimals);
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) answer.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  for (const DayTotals& day : report.days) {
    put(day.coinIn, 4);
    put(day.noteIn, 4);
    put(day.payout, 4);
    put(day.ticketOut, 2);
  }
  answer.push_back(report.marker);
  answer.insert(answer.end(), report.serial.begin(), report.serial.end());
  if (report.cutAfter > 0 && report.cutAfter < answer.size()) answer.resize(report.cutAfter);
  return answer;
}

// Called with mutex_ held: the header gives the size of the rows to come.
Bytes PrinterEmulator::StartLogo(const Bytes& command, const Bytes& params) {
  // The logo's record starts with its command and size bytes, and the rows are appended as they
  // arrive.
  Bytes header = command;
  header.insert(header.end(), params.begin(), params.end());
  model_.logos.push_back(header);
  // The two parameters are a little-endian byte count. For example, 0x20 0x01 gives 288 bytes,
  // which is six rows of 48. A remainder shorter than a row is not counted.
  const std::size_t rows = (params[0] | params[1] << 8) / kLogoRowBytes;
  if (rows > 0) {
    // From here on, Answer hands the incoming bytes to this data phase, one row at a time, instead
    // of matching them against rules.
    data_ = DataPhase{kLogoRowBytes, rows, [this](const Bytes& row, bool last) {
                        Bytes& logo = model_.logos.back();
                        logo.insert(logo.end(), row.begin(), row.end());
                        if (!model_.logoAcknowledges) return Bytes{};
                        // The last row may answer the finish byte in place of a block
                        // acknowledgment.
                        return Bytes{last && model_.logoFinishes ? kLogoFinished : kBlockAck};
                      },
                      {}};
  }
  if (!model_.logoAcknowledges) return {};
  // With no rows, the header itself counts as the last block.
  return {rows == 0 && model_.logoFinishes ? kLogoFinished : kBlockAck};
}

void PrinterEmulator::ActAsSerialNumberPrinter() {
  // A read counts only when the request arrives twice in a row. A write takes its digits,
  // terminator and repeated request as parameters.
  const Bytes read = SerialRequest(kSerialRead);
  Bytes readTwice = read;
  readTwice.insert(readTwice.end(), read.begin(), read.end());
  const Bytes write = SerialRequest(kSerialWrite);
  AddRule({readTwice, 0, [this](const Bytes&) { return AnswerSerialNumberRead(); }, {}});
  // The rest of the request (digits and terminator), then its copy.
  const std::size_t paramCount = kSerialDigits + 1 + write.size() + kSerialDigits + 1;
  // 12 digits, a terminator, the 4 request bytes, 12 digits and a terminator: 30 parameter bytes.
  AddRule({write, paramCount, [this](const Bytes& params) { return AnswerSerialNumberWrite(params); }, {}});
}

// The header, up to 12 digits and filler up to 35 bytes, then a one-byte sum of those 35. A header
// fault flips a bit of byte 1 before the sum is taken, so only the header is wrong. A checksum
// fault adds one to the sum.
Bytes PrinterEmulator::SerialNumberFrame(const Bytes& digits, std::uint8_t filler, FrameFault fault) {
  Bytes frame(kSerialFrameLength - 1, filler);
  std::copy(kSerialHeader.begin(), kSerialHeader.end(), frame.begin());
  if (fault == FrameFault::Header) frame[1] ^= 0x01;
  std::copy_n(digits.begin(), std::min(digits.size(), kSerialDigits), frame.begin() + kSerialHeader.size());
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : frame) sum = std::uint8_t(sum + byte);
  frame.push_back(fault == FrameFault::Checksum ? std::uint8_t(sum + 1) : sum);
  return frame;
}

// Called with mutex_ held.
bool PrinterEmulator::LineInSerialNumberMode() const {
  // The mode is 2400 baud both ways, 8 data bits, no parity and one stop bit, as read from the
  // settings the program gave the line. If those settings cannot be read, the line counts as not
  // in the mode.
  termios t;
  if (tcgetattr(slave_, &t) != 0) return false;
  return cfgetospeed(&t) == B2400 && cfgetispeed(&t) == B2400 && (t.c_cflag & CSIZE) == CS8 &&
         !(t.c_cflag & PARENB) && !(t.c_cflag & CSTOPB);
}

namespace {

// The same frame, repeated answer.frames times. Zero frames give an empty answer, which sends
// nothing.
Bytes Frames(const Bytes& digits, const PrinterEmulator::SerialNumberAnswer& answer) {
  const Bytes frame = PrinterEmulator::SerialNumberFrame(digits, 0x00, answer.fault);
  Bytes frames;
  for (int i = 0; i < answer.frames; ++i) frames.insert(frames.end(), frame.begin(), frame.end());
  return frames;
}

}  // namespace

// Called with mutex_ held.
PrinterEmulator::Outgoing PrinterEmulator::AnswerSerialNumberRead() {
  // Outside the mode the request goes unanswered. Otherwise the frames go out one 2400-baud byte
  // time apart, split as readAnswer.bursts gives.
  if (!LineInSerialNumberMode()) return {};
  return {Frames(model_.serialNumber, model_.readAnswer), model_.readAnswer.bursts, kSerialByteTime};
}

// Called with mutex_ held: the digits and terminator of the request, then its
// copy, which must repeat it.
PrinterEmulator::Outgoing PrinterEmulator::AnswerSerialNumberWrite(const Bytes& params) {
  if (!LineInSerialNumberMode()) return {};
  const Bytes digits(params.begin(), params.begin() + kSerialDigits);
  Bytes request = SerialRequest(kSerialWrite);
  request.insert(request.end(), params.begin(), params.begin() + kSerialDigits + 1);
  const Bytes copy(params.begin() + kSerialDigits + 1, params.end());
  // Answered only when the terminator is zero and the copy repeats the request byte for byte.
  // Otherwise the stored serial number stays and nothing is sent.
  if (params[kSerialDigits] != 0x00 || copy != request) return {};
  model_.serialNumber = digits;
  model_.serialNumberWrites.push_back(digits);
  return {Frames(digits, model_.writeAnswer), model_.writeAnswer.bursts, kSerialByteTime};
}

// The change runs under mutex_, so it must not call back into a method that locks it.
void PrinterEmulator::WithModel(const std::function<void(Model&)>& change) {
  const std::lock_guard lock(mutex_);
  change(model_);
}

PrinterEmulator::Model PrinterEmulator::ModelSnapshot() const {
  const std::lock_guard lock(mutex_);
  return model_;
}

std::vector<PrinterEmulator::ReceivedByte> PrinterEmulator::Received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

Bytes PrinterEmulator::ReceivedBytes() const {
  const std::lock_guard lock(mutex_);
  Bytes bytes;
  bytes.reserve(received_.size());
  for (const ReceivedByte& b : received_) bytes.push_back(b.value);
  return bytes;
}

// Also drops any command half matched, any parameters being collected and any logo data phase, so
// the next bytes are matched from scratch.
void PrinterEmulator::ClearReceived() {
  const std::lock_guard lock(mutex_);
  received_.clear();
  sinceLastReply_.clear();
  collecting_.reset();
  params_.clear();
  data_.reset();
}

// Counts every byte since the last ClearReceived, not only those that arrive after the call.
bool PrinterEmulator::WaitForReceived(std::size_t count, std::chrono::milliseconds deadline) const {
  std::unique_lock lock(mutex_);
  return received_cv_.wait_for(lock, deadline, [&] { return received_.size() >= count; });
}

void PrinterEmulator::ReadLoop() {
  // Waits on the master and the wake pipe together.
  pollfd fds[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A wake byte ends the loop, and so does a hang-up or error on the master with nothing to
    // read.
    if (fds[1].revents != 0 || !(fds[0].revents & POLLIN)) return;
    std::uint8_t chunk[4096];
    const ssize_t n = read(master_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // One timestamp serves the whole chunk.
    const auto at = Clock::now();
    {
      const std::lock_guard lock(mutex_);
      for (ssize_t i = 0; i < n; ++i) received_.push_back(ReceivedByte{chunk[i], at});
      // Logging and matching happen under one lock, so a test never sees the bytes without their
      // effect on the model.
      Answer(Bytes(chunk, chunk + n));
    }
    received_cv_.notify_all();
  }
}

// Called with mutex_ held. Checks the rules after each byte so that
// commands arriving together in one chunk each get their answer; the
// parameters of a matched command go to it alone.
void PrinterEmulator::Answer(const Bytes& received) {
  bool queued = false;
  for (const std::uint8_t byte : received) {
    // The data phase comes first: each full block gets its own answer with no delay, and the phase
    // ends after the last block.
    if (data_) {
      data_->block.push_back(byte);
      if (data_->block.size() < data_->blockSize) continue;
      const bool last = --data_->blocksLeft == 0;
      queued |= QueueReply({data_->respond(data_->block, last), {}, {}}, std::chrono::milliseconds(0));
      data_->block.clear();
      if (last) data_.reset();
      continue;
    }
    // Collected parameters go to the matched rule alone, even when they hold another command's
    // bytes.
    if (collecting_) {
      params_.push_back(byte);
      if (params_.size() < collecting_->paramCount) continue;
      queued |= Queue(*collecting_, params_);
      collecting_.reset();
      params_.clear();
      continue;
    }
    // sinceLastReply_ grows until a rule's command ends it. A match clears it, so stray bytes
    // before a command never block the match.
    sinceLastReply_.push_back(byte);
    const Rule* fired = LongestMatch();
    if (!fired) continue;
    sinceLastReply_.clear();
    // The rule is copied because a test may replace rules_ before its parameters have all arrived.
    if (fired->paramCount > 0) {
      collecting_ = *fired;
    } else {
      queued |= Queue(*fired, {});
    }
  }
  // The sender is woken once per chunk.
  if (queued) outboxCv_.notify_all();
}

// Called with mutex_ held.
const PrinterEmulator::Rule* PrinterEmulator::LongestMatch() const {
  // Among matches of equal length, the earlier rule is kept.
  const Rule* longest = nullptr;
  for (const Rule& rule : rules_) {
    if (EndsWith(sinceLastReply_, rule.command) &&
        (!longest || rule.command.size() > longest->command.size())) {
      longest = &rule;
    }
  }
  return longest;
}

// Called with mutex_ held. False when the rule stays silent.
bool PrinterEmulator::Queue(const Rule& rule, const Bytes& params) {
  return QueueReply(rule.respond(params), rule.delay);
}

// Called with mutex_ held. False for an empty reply.
bool PrinterEmulator::QueueReply(Outgoing reply, std::chrono::milliseconds delay) {
  // An empty reply queues nothing and does not wake the sender. Otherwise the reply is due at now
  // plus its delay.
  if (reply.bytes.empty()) return false;
  outbox_.emplace(Clock::now() + delay, std::move(reply));
  return true;
}

void PrinterEmulator::SendLoop() {
  // Holds mutex_ except while waiting or writing.
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (outbox_.empty()) {
      outboxCv_.wait(lock);
      continue;
    }
    const auto due = outbox_.begin()->first;
    if (Clock::now() < due) {
      // Goes back to the top after any wake-up, since a stop or a reply due earlier may have come
      // in meanwhile.
      outboxCv_.wait_until(lock, due);
      continue;
    }
    // Taken out of the outbox before sending, because the lock is released during the send.
    const Outgoing reply = std::move(outbox_.begin()->second);
    outbox_.erase(outbox_.begin());
    SendOutgoing(reply, lock);
  }
}

// Called with mutex_ held through `lock`, which is released while writing
// and waiting; a stop ends the waits.
void PrinterEmulator::SendOutgoing(const Outgoing& reply, std::unique_lock<std::mutex>& lock) {
  // True when the moment passed without a stop.
  const auto waitUntil = [&](Clock::time_point moment) {
    return !outboxCv_.wait_until(lock, moment, [this] { return stopping_; });
  };
  // What the sizes given leave over goes out as one more burst.
  std::vector<std::size_t> bursts = reply.bursts;
  const std::size_t listed = std::accumulate(bursts.begin(), bursts.end(), std::size_t{0});
  // For example, 72 bytes with bursts {30} go out as 30, then 42 after kBurstGap. Sizes beyond the
  // bytes are cut at the end.
  if (listed < reply.bytes.size()) bursts.push_back(reply.bytes.size() - listed);
  std::size_t at = 0;
  for (std::size_t b = 0; b < bursts.size() && at < reply.bytes.size(); ++b) {
    if (b > 0 && !waitUntil(Clock::now() + kBurstGap)) return;
    const std::size_t end = std::min(reply.bytes.size(), at + bursts[b]);
    // Without a byte time, the burst is written all at once.
    if (reply.byteTime == Clock::duration::zero()) {
      lock.unlock();
      WriteAll(&reply.bytes[at], end - at);
      lock.lock();
      at = end;
      continue;
    }
    // Each byte arrives once its bits have passed on the line. Paced from the
    // burst's start, so that a late wake-up does not push back every byte
    // after it.
    const auto start = Clock::now();
    // i counts from 1, so the first byte waits one byte time, about 4.17 ms at 2400 baud.
    for (std::size_t i = 1; at < end; ++i, ++at) {
      if (!waitUntil(start + reply.byteTime * i)) return;
      lock.unlock();
      WriteAll(&reply.bytes[at], 1);
      lock.lock();
    }
  }
}

// Shares writeMutex_ with HangUp and Reconnect. A short write loops for the rest, and any error
// other than an interruption throws.
void PrinterEmulator::WriteAll(const std::uint8_t* data, std::size_t count) {
  const std::lock_guard lock(writeMutex_);
  if (master_ < 0) return;  // the line is gone
  std::size_t sent = 0;
  while (sent < count) {
    const ssize_t n = write(master_, data + sent, count - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowErrno("write to the pseudo-terminal");
    sent += std::size_t(n);
  }
}

void PrinterEmulator::Announce() { Send({0x26}); }

// Extended and Standard each answer one byte. Any other set installs a rule with an empty reply,
// so the query goes unanswered.
void PrinterEmulator::AnswerSymbolQuery(SymbolSet set) {
  const Bytes answer = set == SymbolSet::Extended ? Bytes{0x0A} : set == SymbolSet::Standard ? Bytes{0x12} : Bytes{};
  ReplyTo({0x1B, 0xA0}, answer);
}
