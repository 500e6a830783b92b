// The class library's text, error, conversion and date basics.
#pragma once

#include <chrono>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

class QDate;
class QString;

// The class library's 8-bit string. It holds two kinds of value:
// - texts (control texts, messages, what goes to the printer and into the
//   lines of a file) in Latin-1, one byte a character, so that every byte
//   sent or stored is the character shown; a character without a Latin-1
//   form never enters a text;
// - file names as the file system's own bytes (UTF-8 on Linux), unchanged,
//   so that open(), std::filesystem and Qt all name the same file. A name
//   crosses to and from Qt only through FileNameToQString and
//   FileNameFromQString.
using AnsiString = std::string;

AnsiString FromQString(const QString& text);
QString ToQString(const AnsiString& text);

AnsiString FileNameFromQString(const QString& name);
QString FileNameToQString(const AnsiString& fileName);

// The one base class of the class library's errors. Every handler is entered
// through one dispatch point that shows them (application.h).
class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : message_(std::move(message)) {}
  // A message that ends in a file name: `text` followed by the name's bytes.
  Exception(const AnsiString& text, const AnsiString& fileName)
      : message_(text + fileName), fileNameAt_(text.size()) {}
  const AnsiString& Message() const { return message_; }
  // The message as it is shown, its file name read as the file system's.
  QString Text() const;
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  AnsiString message_;
  std::size_t fileNameAt_ = AnsiString::npos;
};

class EConvertError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public Exception {
  using Exception::Exception;
};
class EStringListError : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// Decimal (or $-prefixed hexadecimal) text to a 32-bit integer; leading
// blanks and a sign are allowed. Anything else raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const AnsiString& text);
AnsiString IntToStr(long long value);

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

struct DateParts {
  int year = 0, month = 0, day = 0;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0;
};

QDate ToQDate(TDateTime value);
TDateTime FromQDate(const QDate& date);

// Calendar time now, as the C library's time() gives it. Everything that
// reads the PC clock goes through here, so that tests can set the clock.
std::time_t CurrentTime();
// Holds the clock at `fixed`; std::nullopt lets it run again.
void SetCurrentTime(std::optional<std::time_t> fixed);
// CurrentTime() as local broken-down time.
std::tm LocalTime();

// The local date and time now, to the second.
TDateTime Now();
// Raises EConvertError for a day that does not exist.
TDateTime EncodeDate(int year, int month, int day);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
// The locale's short date format, its year always in four digits so that a
// typed "13" is never read as 1913.
QString ShortDateFormat();
// The date in ShortDateFormat().
AnsiString DateToStr(TDateTime value);

// The locale's decimal separator, as number texts show it; '.' when the
// locale's is not one 8-bit character.
char DecimalSeparator();

// The shortest decimal text of the value rounded to 15 significant digits,
// with DecimalSeparator() and no exponent or thousands separator; a whole
// value has no separator: 12.5, 5, 0.001.
AnsiString FloatToStr(double value);

// The current directory, without a trailing separator.
AnsiString GetCurrentDir();

// A file open for reading, by the name's bytes as they are; closed when this
// goes. Every file the programs read is opened here: the open never waits
// (for a FIFO's writer, a device's line), and anything but a regular file is
// refused, so that no read blocks the program or never ends.
class FileForReading {
 public:
  explicit FileForReading(const AnsiString& fileName);
  ~FileForReading();
  FileForReading(const FileForReading&) = delete;
  FileForReading& operator=(const FileForReading&) = delete;
  // False when the file cannot be opened or is not a regular file.
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The whole content of the file, opened as FileForReading opens it; nothing
// when it cannot be opened or read.
std::optional<std::string> ReadFileContents(const AnsiString& fileName);

// Writes the bytes into a temporary file beside `fileName`, which then takes
// the file's place, so a failed write keeps the old file. A symbolic link
// stays and the file it leads to is replaced; an existing file keeps its
// permissions, and one that may not be written is refused. Only where the
// folder refuses that, because no file can be made beside it or because the
// temporary file may not take the file's place (a shared folder with the
// sticky bit, a colleague's file), an existing regular file is written in
// place, keeping its owner and mode, and gets its old bytes back when the
// write or its close fails; no temporary file is left, and a new file is
// then refused. Returns whether the file now holds the bytes.
bool ReplaceFileContents(const AnsiString& fileName, const std::string& bytes);

// Holds the calling thread until the given moment, and not longer.
void SleepUntil(std::chrono::steady_clock::time_point moment);
