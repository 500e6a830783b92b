// A stand-in printer on a pseudo-terminal. It makes itself COMn for the
// program under test (through ZR40_COM_DIR), records every byte it
// receives with the time it arrived, and answers as each test scripts it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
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

  // Whenever the bytes received since the last matched command end with
  // `command`, answer with `reply` after `delay` (the longest matching
  // command wins). Later rules for the same command replace earlier ones;
  // an empty reply means: stay silent.
  void ReplyTo(const Bytes& command, const Bytes& reply,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  // What the ZR40 itself sends and answers.
  enum class SymbolSet { Extended, Standard, Unanswered };
  // The printer's online announcement, '&'.
  void Announce();
  // How the printer answers the symbol-set query ESC 0xA0: the extended set
  // with 0x0A, the 18-symbol set with another byte, or not at all.
  void AnswerSymbolQuery(SymbolSet set);

  // Everything received so far, in order.
  std::vector<ReceivedByte> Received() const;
  Bytes ReceivedBytes() const;
  // Forgets what was received, including bytes that began a command.
  void ClearReceived();

  // Waits until at least `count` bytes have been received; false when the
  // deadline passes first.
  bool WaitForReceived(std::size_t count,
                       std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

 private:
  struct Rule {
    Bytes command;
    Bytes reply;
    std::chrono::milliseconds delay;
  };

  void OpenTerminal();
  void LinkAsCom(int comNumber);
  void Release();
  void ReadLoop();
  void Answer(const Bytes& received);
  void SendLoop();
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
  // Replies waiting for their time, sent by sender_ so that a delay never
  // holds up the reader.
  std::multimap<Clock::time_point, Bytes> outbox_;
  std::condition_variable outboxCv_;
  bool stopping_ = false;
  std::mutex writeMutex_;
  std::thread reader_;
  std::thread sender_;
};
