// What the line-fault tests of both programs share: the CPU a program spends
// while its line is gone, and bursts of random bytes sent until the program
// has read them.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <future>
#include <random>
#include <string>

#include "link/port_handle.h"
#include "tests/support/printer_emulator.h"
#include "tests/support/qt_test.h"

inline constexpr std::chrono::seconds kLineGoneFor{2};
inline constexpr double kIdleCpuMsPerSecond = 5.0;

inline double CpuMilliseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The CPU the process spends per second beside its main thread (the receive
// thread above all) while the main thread's event loop runs idle, as the
// program's own loop does. The idle loop itself is not what a dead line
// costs, and under the sanitizers it alone comes near the limit.
inline double CpuMsPerSecondBesideTheMainThread(std::chrono::milliseconds duration) {
  // What was queued before (paints after a long send) is not the idle cost.
  QCoreApplication::processEvents();
  const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  const double mainStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
  QEventLoop idle;
  QTimer::singleShot(duration, &idle, &QEventLoop::quit);
  idle.exec();
  const double mainMs = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  const double besideMs = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - mainMs;
  const double seconds = double(duration.count()) / 1000.0;
  ::testing::Test::RecordProperty("main_thread_cpu_ms_per_second", std::to_string(mainMs / seconds));
  ::testing::Test::RecordProperty("other_threads_cpu_ms_per_second", std::to_string(besideMs / seconds));
  return besideMs / seconds;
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
