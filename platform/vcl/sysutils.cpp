#include "platform/vcl/sysutils.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>

AnsiString FromQString(const QString& text) { return text.toLatin1().toStdString(); }

QString ToQString(const AnsiString& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

AnsiString FileNameFromQString(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString FileNameToQString(const AnsiString& fileName) {
  return QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

QString Exception::Text() const {
  if (fileNameAt_ == AnsiString::npos) return ToQString(message_);
  return ToQString(message_.substr(0, fileNameAt_)) + FileNameToQString(message_.substr(fileNameAt_));
}

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

const QDate kDayZero(1899, 12, 30);

}  // namespace

QDate ToQDate(TDateTime value) { return kDayZero.addDays(static_cast<qint64>(std::floor(value))); }

TDateTime FromQDate(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

int StrToInt(const AnsiString& text) {
  const auto fail = [&]() -> int {
    throw EConvertError("'" + text + "' is not a valid integer value");
  };
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return fail();
  long long value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= base) return fail();
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL) return fail();
  }
  if (base == 16) {
    // Hexadecimal texts give the 32-bit pattern, so $FFFFFFFF is -1.
    const auto pattern = static_cast<unsigned>(value);
    return static_cast<int>(negative ? 0u - pattern : pattern);
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return fail();
  return static_cast<int>(value);
}

AnsiString IntToStr(long long value) { return std::to_string(value); }

namespace {

std::optional<std::time_t> fixedTime;

}  // namespace

std::time_t CurrentTime() { return fixedTime ? *fixedTime : std::time(nullptr); }

void SetCurrentTime(std::optional<std::time_t> fixed) { fixedTime = fixed; }

std::tm LocalTime() {
  const std::time_t now = CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

TDateTime Now() {
  const std::tm local = LocalTime();
  const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return FromQDate(date) + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

TDateTime EncodeDate(int year, int month, int day) {
  const QDate date(year, month, day);
  if (!date.isValid() || year < 1 || year > 9999) throw EConvertError("Invalid argument to date encode");
  return FromQDate(date);
}

DateParts DecodeDate(TDateTime value) {
  const QDate date = ToQDate(value);
  return {date.year(), date.month(), date.day()};
}

TimeParts DecodeTime(TDateTime value) {
  const auto ms = static_cast<long long>(std::llround((value - std::floor(value)) * 86400000.0));
  const long long seconds = (ms / 1000) % 86400;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

QString ShortDateFormat() {
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

AnsiString DateToStr(TDateTime value) {
  return FromQString(QLocale::system().toString(ToQDate(value), ShortDateFormat()));
}

char DecimalSeparator() {
  const AnsiString separator = FromQString(QLocale::system().decimalPoint());
  return separator.size() == 1 && separator != "?" ? separator[0] : '.';
}

AnsiString FloatToStr(double value) {
  char rounded[32];
  std::snprintf(rounded, sizeof rounded, "%.15g", value);
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, std::strtod(rounded, nullptr), std::chars_format::fixed);
  AnsiString result(text, error == std::errc() ? end : text);
  std::replace(result.begin(), result.end(), '.', DecimalSeparator());
  return result;
}

AnsiString GetCurrentDir() { return FileNameFromQString(QDir::currentPath()); }

namespace {

// Opens the file without waiting for anything and keeps it only when it is a
// regular file; -1 otherwise.
int OpenRegularFile(const char* fileName, int access) {
  const int fd = open(fileName, access | O_CLOEXEC | O_NONBLOCK);
  struct stat status {};
  if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads from the file's position to its end; nothing on a read error.
std::optional<std::string> ReadToEnd(int fd) {
  std::string contents;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return contents;
    contents.append(chunk, static_cast<std::size_t>(n));
  }
}

bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The mode a file newly created by this process gets.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file a save writes: the name itself, or where its chain of symbolic
// links ends, so that the link stays and its target gets the bytes. Empty
// when the chain cannot be followed.
std::filesystem::path SaveTarget(const AnsiString& fileName) {
  std::filesystem::path path(fileName);
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

// The mode the saved file gets: an existing file's own, else a new file's.
// Nothing when the existing file may not be written, as writing it in place
// would fail.
std::optional<mode_t> SavedFileMode(const std::filesystem::path& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) return NewFileMode();
  if (access(target.c_str(), W_OK) != 0) return std::nullopt;
  return status.st_mode & 07777;
}

// Writes the content over the regular file from its start and cuts it there;
// whether all of it succeeded, the close too, as a close may be the first to
// report a failed write.
bool PutInPlace(const std::filesystem::path& target, const std::string& content) {
  const int fd = OpenRegularFile(target.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const bool written =
      WriteWhole(fd, content) && ftruncate(fd, static_cast<off_t>(content.size())) == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  return written && closed;
}

// Writes over an existing regular file, for a folder that refuses a
// replacement: the old bytes are kept, and put back when the write fails.
bool WriteInPlace(const std::filesystem::path& target, const std::string& bytes) {
  const std::optional<std::string> old = ReadFileContents(target.string());
  if (!old) return false;
  if (PutInPlace(target, bytes)) return true;
  PutInPlace(target, *old);
  return false;
}

}  // namespace

FileForReading::FileForReading(const AnsiString& fileName) : fd_(OpenRegularFile(fileName.c_str(), O_RDONLY)) {}

FileForReading::~FileForReading() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> ReadFileContents(const AnsiString& fileName) {
  const FileForReading file(fileName);
  return file.IsOpen() ? ReadToEnd(file.Fd()) : std::nullopt;
}

bool ReplaceFileContents(const AnsiString& fileName, const std::string& bytes) {
  const std::filesystem::path target = SaveTarget(fileName);
  const std::optional<mode_t> mode = target.empty() ? std::nullopt : SavedFileMode(target);
  if (!mode) return false;
  std::string temporary = target.string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return WriteInPlace(target, bytes);
  const bool written = fchmod(fd, *mode) == 0 && WriteWhole(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), target.c_str()) == 0) return true;
  // The temporary file was made but may not take the file's place, as in a
  // shared folder with the sticky bit over a colleague's file.
  const bool refused = written && closed && (errno == EPERM || errno == EACCES);
  unlink(temporary.c_str());
  return refused && WriteInPlace(target, bytes);
}

namespace {

// These sleeps pace the printer's bytes. The kernel lets a thread's sleep end
// late by its timer slack, 50 us unless set, which adds up over a block of
// hundreds of bytes; the smallest slack keeps each pause close to its length.
void TightenTimerSlack() {
  thread_local const bool tightened = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  static_cast<void>(tightened);
}

}  // namespace

// The kernel wakes a sleeper up to a tenth of a millisecond or so late (more
// on a virtual machine), which would lengthen every pause; the last stretch is
// therefore waited out on the clock, so that a pause ends when it should.
void SleepUntil(std::chrono::steady_clock::time_point moment) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kWakeUpMargin = std::chrono::microseconds(150);
  TightenTimerSlack();
  if (moment - Clock::now() > kWakeUpMargin) std::this_thread::sleep_until(moment - kWakeUpMargin);
  while (Clock::now() < moment) {
  }
}
