// How much a thread runs while it should wait, from the kernel's scheduler
// statistics: the times it is put on a CPU and the CPU time it takes there.
// A thread that waits in the kernel is not run at all, however loaded the
// machine is; one that spins never goes to sleep, and one that polls on a
// timer is run again and again. Tests judge a wait by these; what it costs a
// second is the benchmark's figure.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

struct ThreadActivity {
  long long runs = 0;
  double cpuMs = 0;

  ThreadActivity operator-(const ThreadActivity& before) const {
    return {runs - before.runs, cpuMs - before.cpuMs};
  }
  ThreadActivity& operator+=(const ThreadActivity& more) {
    runs += more.runs;
    cpuMs += more.cpuMs;
    return *this;
  }
};

// From a moment it sleeps, a thread that waits is run at most once (for a
// wake already under way); one that polls every 100 ms, three times in
// 300 ms.
inline constexpr long long kMaxRunsOfAWait = 1;
// Such a run takes a fiftieth of this in CPU time or less.
inline constexpr double kMaxCpuMsOfAWait = 5.0;

// The activity of thread `tid` of this process so far; none once the thread
// has ended. The kernel brings the CPU time up to date as the thread leaves
// its CPU, so it is exact for a thread that sleeps.
inline std::optional<ThreadActivity> ActivityOfThread(pid_t tid) {
  std::ifstream schedstat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  long long cpuNs = 0;
  long long waitingNs = 0;
  long long runs = 0;
  if (!(schedstat >> cpuNs >> waitingNs >> runs)) return std::nullopt;
  return ThreadActivity{runs, static_cast<double>(cpuNs) / 1e6};
}

// Whether thread `tid` of this process sleeps in the kernel until something
// wakes it.
inline bool Sleeps(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the name, which stands in brackets and may hold any
  // character.
  const std::size_t nameEnd = line.rfind(')');
  return nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0;
}

// Waits until thread `tid` sleeps; false when the deadline passes first, as
// for a thread that spins.
inline bool AwaitSleeping(pid_t tid, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!Sleeps(tid)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The activity over a spell that began while the thread slept, judged as
// that of a wait; the figures go into the test's report.
inline void ExpectAWait(const ThreadActivity& spell) {
  ::testing::Test::RecordProperty("thread_runs", std::to_string(spell.runs));
  ::testing::Test::RecordProperty("thread_cpu_ms", std::to_string(spell.cpuMs));
  EXPECT_LE(spell.runs, kMaxRunsOfAWait) << "the thread woke again and again";
  EXPECT_LT(spell.cpuMs, kMaxCpuMsOfAWait) << "the thread took CPU time while it should wait";
}
