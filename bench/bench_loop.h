// What the benchmarks of both programs share: the message loop run for a
// while or until something holds, the process's CPU time and the offscreen
// platform.
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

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

// The CPU time the process uses per second of wall time while the loop runs
// idle for five seconds, after half a second to settle.
inline double IdleCpuMillisecondsPerSecond() {
  RunLoopFor(500);
  constexpr int kIdleMs = 5000;
  const double before = CpuMilliseconds();
  RunLoopFor(kIdleMs);
  return (CpuMilliseconds() - before) / (kIdleMs / 1000.0);
}

// The benchmarks run without a display.
struct OffscreenPlatform {
  OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
