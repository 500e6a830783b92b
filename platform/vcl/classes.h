// String lists and threads.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "platform/vcl/sysutils.h"

class TStringList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // Raises EStringListError "List index out of bounds (<index>)".
  const AnsiString& operator[](int index) const;
  void Add(const AnsiString& line) { lines_.push_back(line); }
  void Clear() { lines_.clear(); }

  // Lines end at CR, LF or CR LF. The file is opened as FileForReading opens
  // it. Raises EFOpenError "Cannot open file <name>" when the file cannot be
  // opened or read, whatever the cause (missing, not a regular file, no right
  // to it, a read error).
  void LoadFromFile(const AnsiString& fileName);
  // Every line ends in CR LF. The file is created or replaced as
  // ReplaceFileContents does it, so a failed save keeps the old file.
  // Raises EFCreateError "Cannot create file <name>" on any failure.
  void SaveToFile(const AnsiString& fileName) const;

 private:
  std::vector<AnsiString> lines_;
};

// A thread whose Execute runs on its own OS thread and hands work to the
// main thread with Synchronize.
class TThread {
 public:
  virtual ~TThread() = default;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }
  // Set from Execute: the object frees itself once Execute returns.
  bool FreeOnTerminate = false;
  // Runs on the main thread once Execute has returned, before the object
  // frees itself. Set it before Terminate is called.
  std::function<void()> OnTerminate;

 protected:
  TThread() = default;
  // Starts Execute on a new thread. Called by the derived class once it is
  // complete, since a base constructor cannot start it safely.
  void Start();
  virtual void Execute() = 0;
  // Runs the method on the main thread and returns once it has returned,
  // also while the main thread sits in a nested message loop or a modal box.
  // An error from the method is shown by the application object.
  void Synchronize(const std::function<void()>& method);

 private:
  void DoTerminate();

  std::atomic<bool> terminated_{false};
};
