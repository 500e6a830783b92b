// What the benchmarks of both programs share: the message loop run for a
// while or until something holds, the process's CPU time and the offscreen
// platform.
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_row.h"

inline void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Handles messages until `done` holds.
inline void RunLoopUntil(const std::function<bool()>& done) {
  QTimer wake;
  wake.start(5);
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The CPU time of the whole process so far.
inline double CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The row of the CPU time the process uses per second of wall time while
// the loop runs idle, after half a second to settle: the median of five
// spells of two seconds.
inline void PrintIdleCpuRow(const std::string& what) {
  RunLoopFor(500);
  constexpr int kSpells = 5;
  constexpr int kSpellMs = 2000;
  std::vector<double> perSecond;
  for (int i = 0; i < kSpells; ++i) {
    const double before = CpuMilliseconds();
    RunLoopFor(kSpellMs);
    perSecond.push_back((CpuMilliseconds() - before) / (kSpellMs / 1000.0));
  }
  PrintUnderRow(what + " (median of 5 spells of 2 s)", Median(perSecond), 5, 2, "ms CPU/s");
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"); 0 when
// it is missing.
inline long ProcStatusKilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string field;
  long value = 0;
  while (status >> field) {
    if (field == name) {
      status >> value;
      return value;
    }
  }
  return 0;
}

// The benchmarks run without a display.
struct OffscreenPlatform {
  OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
