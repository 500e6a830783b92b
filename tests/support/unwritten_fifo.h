// A FIFO that no program writes, standing where a program reads a file.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// An open that waits for the FIFO's writer never returns. So that a test of
// such a reader ends, the FIFO is opened for writing once ten seconds have
// passed while it lives, which lets a waiting open go on; ReaderWaited() then
// tells that a reader had waited. A reader that does not wait is done long
// before.
class UnwrittenFifo {
 public:
  explicit UnwrittenFifo(std::string path) : path_(std::move(path)) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
    guard_ = std::thread([this] { FreeAWaitingReader(); });
  }
  ~UnwrittenFifo() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_one();
    guard_.join();
  }
  UnwrittenFifo(const UnwrittenFifo&) = delete;
  UnwrittenFifo& operator=(const UnwrittenFifo&) = delete;

  const std::string& Path() const { return path_; }
  bool ReaderWaited() const {
    const std::lock_guard lock(mutex_);
    return readerWaited_;
  }

 private:
  // Opening for writing without waiting succeeds only while a reader has the
  // FIFO open, which after ten seconds means one waits in its open.
  void FreeAWaitingReader() {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, std::chrono::seconds(10), [this] { return stopped_; })) return;
    const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    readerWaited_ = writer >= 0;
    if (writer >= 0) close(writer);
  }

  std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  bool readerWaited_ = false;
  std::thread guard_;
};
