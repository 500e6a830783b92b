// What the line-fault tests of both programs share: what the receive thread
// does while the line is gone, and bursts of random bytes sent until the
// program has read them.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "link/port_handle.h"
#include "link/rs232_thread.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"
#include "tests/support/thread_activity.h"

inline constexpr std::chrono::seconds kLineGoneFor{2};

// The program's receive threads, by the name they run under: one while a
// port is open.
inline std::vector<pid_t> ReceiveThreads() {
  std::vector<pid_t> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == kReceiveThreadName) threads.push_back(std::stoi(task.path().filename()));
  }
  return threads;
}

// What the receive threads do, from a moment they sleep, while the main
// thread's event loop runs idle for `spell`, as the program's own loop does.
inline ThreadActivity ReceiveThreadActivityOver(std::chrono::milliseconds spell) {
  // What was queued before (paints after a long send) is not the idle loop.
  QCoreApplication::processEvents();
  const std::vector<pid_t> threads = ReceiveThreads();
  EXPECT_FALSE(threads.empty()) << "no receive thread";
  std::vector<std::optional<ThreadActivity>> before;
  for (const pid_t tid : threads) {
    EXPECT_TRUE(AwaitSleeping(tid)) << "the receive thread does not go to sleep";
    before.push_back(ActivityOfThread(tid));
  }
  QEventLoop idle;
  QTimer::singleShot(spell, &idle, &QEventLoop::quit);
  idle.exec();
  ThreadActivity spent;
  for (std::size_t i = 0; i < threads.size(); ++i) {
    const std::optional<ThreadActivity> after = ActivityOfThread(threads[i]);
    if (before[i] && after) spent += *after - *before[i];
  }
  return spent;
}

// With the line gone, the receive thread waits in the kernel.
inline void ExpectTheReceiveThreadWaits() {
  ExpectAWait(ReceiveThreadActivityOver(kLineGoneFor));
}

// Whether bytes wait on the program's port. Unlike the count of waiting
// bytes, poll first moves what the pseudo-terminal still holds in flight
// into the port's input, so a burst just sent is not missed.
inline bool InputWaits() {
  pollfd p{PortHandle, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// Sends `size` random bytes and runs until the program has read all of them.
inline void SendGarbage(PrinterEmulator& printer, std::mt19937& random, std::size_t size) {
  Bytes burst(size);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::uint8_t& b : burst) b = static_cast<std::uint8_t>(byte(random));
  // From a thread of its own: a burst longer than the line holds waits for
  // the program to read.
  auto sending = std::async(std::launch::async, [&] { printer.Send(burst); });
  EXPECT_TRUE(RunUntil([&] {
    return sending.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !InputWaits();
  }, std::chrono::seconds(20)));
  sending.get();
}
