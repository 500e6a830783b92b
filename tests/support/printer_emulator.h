// A stand-in printer on a pseudo-terminal. It makes itself COMn for the
// program under test (through ZR40_COM_DIR), records every byte it
// receives with the time it arrived, and answers as each test scripts it.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class PrinterEmulator {
 public:
  using Clock = std::chrono::steady_clock;

  struct ReceivedByte {
    std::uint8_t value;
    Clock::time_point at;
  };

  // Opens the pseudo-terminal, links it as "com<comNumber>" in a fresh
  // temporary folder and points ZR40_COM_DIR at that folder; throws
  // std::system_error when any of it fails. The destructor undoes it all.
  explicit PrinterEmulator(int comNumber = 3);
  ~PrinterEmulator();
  PrinterEmulator(const PrinterEmulator&) = delete;
  PrinterEmulator& operator=(const PrinterEmulator&) = delete;

  // The folder ZR40_COM_DIR names, and the pseudo-terminal's device path.
  const std::string& ComDir() const { return comDir_; }
  const std::string& DevicePath() const { return devicePath_; }

  // Sends one burst at once, all bytes in one write.
  void Send(const Bytes& bytes);
  // Sends the bytes one by one with `gap` between them.
  void SendPaced(const Bytes& bytes, std::chrono::milliseconds gap);

  // The printer end of the line vanishes: the pseudo-terminal closes, which
  // hangs up the program's side of it for good, and COMn points at nothing.
  // What is sent or answered meanwhile is lost.
  void HangUp();
  // The line is back as a new pseudo-terminal under the same COMn, as a USB
  // serial adapter plugged in again is a new device under its old name.
  void Reconnect();

  // Computes the reply to a command from its parameter bytes; an empty
  // reply means: stay silent. Called with the emulator locked, so it must
  // not call back into the emulator.
  using Responder = std::function<Bytes(const Bytes& params)>;

  // Whenever the bytes received since the last matched command end with
  // `command`, answer with `reply` after `delay` (the longest matching
  // command wins). Later rules for the same command replace earlier ones;
  // an empty reply means: stay silent.
  void ReplyTo(const Bytes& command, const Bytes& reply,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // The same for a command followed by `paramCount` parameter bytes: once
  // they have all arrived, answers with respond(params) after `delay`.
  // While they are being collected no rule matches, so a parameter byte
  // never starts another command.
  void ReplyTo(const Bytes& command, std::size_t paramCount, Responder respond,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  // What the ZR40 itself sends and answers.
  enum class SymbolSet { Extended, Standard, Unanswered };
  // The printer's online announcement, '&'.
  void Announce();
  // How the printer answers the symbol-set query ESC 0xA0: the extended set
  // with 0x0A, the 18-symbol set with another byte, or not at all.
  void AnswerSymbolQuery(SymbolSet set);

  // One day of the printer's records.
  struct DayTotals {
    std::uint32_t coinIn = 0;
    std::uint32_t noteIn = 0;
    std::uint32_t payout = 0;
    std::uint16_t ticketOut = 0;
  };
  // The answer to a record search: the dates asked for, then the days and
  // the serial-number trailer as they stand here, whatever the dates.
  struct RecordReport {
    // 0x00 (no paper) or 0x55 (no record) is sent alone; none: the report.
    std::optional<std::uint8_t> status = 0x55;
    std::uint8_t exportFlag = 1;
    std::uint8_t decimals = 0;
    std::vector<DayTotals> days;
    std::uint8_t marker = 1;
    std::array<std::uint8_t, 12> serial = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    // Above 0: the answer stops after its first bytes, as when the printer
    // is switched off in the middle of it.
    std::size_t cutAfter = 0;
  };
  // How the printer spoils a serial-number reply frame: a wrong header
  // byte, or a checksum one too high.
  enum class FrameFault { None, Header, Checksum };
  // How the printer answers a serial-number request: with `frames` equal
  // 36-byte frames, sent in bursts of the sizes given and one more burst for
  // what they leave over, each burst 100 ms after the one before, every
  // frame spoilt by `fault`.
  struct SerialNumberAnswer {
    int frames = 1;
    std::vector<std::size_t> bursts;
    FrameFault fault = FrameFault::None;
  };

  // What the printer keeps. ActAsPrinter answers from it, and the setting
  // commands change it.
  struct Model {
    bool hasPaper = true;  // without it every print answers 0
    std::string firmwareVersion = "ZR40 V1.07";  // sent as 15 bytes, padded with 0x00
    std::array<std::uint8_t, 4> firmwareChecksums = {0x3C, 0x5A, 0x01, 0xF3};  // two pairs
    std::string clock = "130507140359";  // YYMMDDhhmmss
    bool clockFails = false;             // reading the clock answers 0x00
    std::uint16_t coinMultiplier = 1;
    std::uint16_t noteMultiplier = 1;
    std::uint16_t payoutMultiplier = 1;
    std::uint8_t decimals = 0;
    // 0x01 coin, 0x02 note, 0x04 payout, 0x20 payout symbol, 0x40 record search.
    std::uint8_t printFlags = 0x67;
    std::uint8_t dateFormat = 0;  // 0 to 3
    bool printsSerialNumber = false;
    std::uint32_t coinTotal = 120;
    std::uint32_t noteTotal = 45;
    std::uint32_t payoutTotal = 30;
    std::uint32_t ticketsOut = 75;
    bool eraseFails = false;  // erasing answers 0xEE and keeps the totals
    std::uint8_t formatAnswer = 0xAA;  // the answer to a format block
    std::vector<Bytes> formatBlocks;   // every format block received, whole
    // A logo: 'B' for its header and each row but the last, which gets 0xAB,
    // the logo stored. Without acknowledgements the printer takes the rows
    // in silence; without the finish the last row gets 'B' too.
    bool logoAcknowledges = true;
    bool logoFinishes = true;
    std::vector<Bytes> logos;  // every logo received: header, then its rows
    RecordReport recordReport;  // the answer to a record search
    // The serial-number mode ("Gildra Mode"): the 12 digit values of the
    // serial number, which a write replaces, and how reads and writes are
    // answered.
    Bytes serialNumber = {2, 0, 1, 3, 0, 5, 0, 7, 0, 0, 4, 2};
    SerialNumberAnswer readAnswer = {1, {}, FrameFault::None};
    SerialNumberAnswer writeAnswer = {2, {}, FrameFault::None};
    std::vector<Bytes> serialNumberWrites;  // the digit values of every write taken
  };
  // Answers every print, read and setting command of the ZR40 from the
  // model, as the printer does. The model keeps the values it has.
  void ActAsPrinter();
  // Answers the serial-number requests from the model, as the printer does in
  // its serial-number mode: each request arrives twice in a row and is
  // answered once, frame bytes going out at the pace of 2400 baud (about
  // 4.2 ms a byte). Unless the line is set to 2400 baud, 8 data bits, no
  // parity and 1 stop bit, the printer cannot make out a request and stays
  // silent. (A pseudo-terminal always has 8 data bits and no parity.)
  void ActAsSerialNumberPrinter();
  // A serial-number reply frame: the header, the digit values, `filler` in
  // bytes 18 to 34 and the checksum, spoilt by `fault`.
  static Bytes SerialNumberFrame(const Bytes& digits, std::uint8_t filler = 0x00,
                                 FrameFault fault = FrameFault::None);

  // Changes the model, with the emulator locked.
  void WithModel(const std::function<void(Model&)>& change);
  Model ModelSnapshot() const;

  // Everything received so far, in order.
  std::vector<ReceivedByte> Received() const;
  Bytes ReceivedBytes() const;
  // Forgets what was received, including bytes that began a command and
  // parameters still being collected.
  void ClearReceived();

  // Waits until at least `count` bytes have been received; false when the
  // deadline passes first.
  bool WaitForReceived(std::size_t count,
                       std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

 private:
  // A reply as it goes out: in bursts of the given sizes (none: one burst),
  // each byte `byteTime` after the one before, the first `byteTime` after
  // the burst begins (zero: each burst in one write).
  struct Outgoing {
    Bytes bytes;
    std::vector<std::size_t> bursts;
    Clock::duration byteTime{};
  };

  struct Rule {
    Bytes command;
    std::size_t paramCount;
    std::function<Outgoing(const Bytes& params)> respond;
    std::chrono::milliseconds delay;
  };

  // Data that follows a command in blocks of a fixed size, each answered
  // once it is in; no rule matches meanwhile.
  struct DataPhase {
    std::size_t blockSize;
    std::size_t blocksLeft;
    std::function<Bytes(const Bytes& block, bool last)> respond;
    Bytes block;
  };

  void OpenTerminal();
  void LinkAsCom(int comNumber);
  void Release();
  void StopReader();
  void ReadLoop();
  void AddRule(Rule rule);
  void Answer(const Bytes& received);
  const Rule* LongestMatch() const;
  bool Queue(const Rule& rule, const Bytes& params);
  bool QueueReply(Outgoing reply, std::chrono::milliseconds delay);
  Bytes StartLogo(const Bytes& command, const Bytes& params);
  Bytes AnswerRecordSearch(const Bytes& params);
  bool LineInSerialNumberMode() const;
  Outgoing AnswerSerialNumberRead();
  Outgoing AnswerSerialNumberWrite(const Bytes& params);
  void SendLoop();
  void SendOutgoing(const Outgoing& reply, std::unique_lock<std::mutex>& lock);
  void WriteAll(const std::uint8_t* data, std::size_t count);

  int master_ = -1;
  int slave_ = -1;  // held open so the line keeps its settings and never hangs up
  int wakePipe_[2] = {-1, -1};
  std::string comDir_;
  std::string devicePath_;
  std::string linkPath_;
  std::string previousComDir_;
  bool hadComDir_ = false;
  bool ownsComDirVariable_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable received_cv_;
  std::vector<ReceivedByte> received_;
  std::vector<Rule> rules_;
  Bytes sinceLastReply_;  // what the rules match against
  std::optional<Rule> collecting_;  // the command whose parameters are arriving
  Bytes params_;
  std::optional<DataPhase> data_;
  Model model_;
  // Replies waiting for their time, sent by sender_ so that a delay never
  // holds up the reader.
  std::multimap<Clock::time_point, Outgoing> outbox_;
  std::condition_variable outboxCv_;
  bool stopping_ = false;
  std::mutex writeMutex_;
  std::thread reader_;
  std::thread sender_;
};
