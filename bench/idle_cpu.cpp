// The CPU time the main program uses while it sits idle for five seconds with
// an open port and no traffic: the receive thread must wait in the kernel.
#include <sys/resource.h>

#include <QApplication>
#include <cstdio>

#include "bench/bench_support.h"
#include "link/serial_port.h"
#include "platform/vcl/application.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  BenchProgram program;
  if (PortHandle <= 0) {
    std::fprintf(stderr, "COM3 did not open\n");
    return 1;
  }
  RunLoopFor(500);

  constexpr int kIdleMs = 5000;
  const double before = CpuSeconds();
  RunLoopFor(kIdleMs);
  const double used = CpuSeconds() - before;
  std::printf("idle with an open port: %.2f ms CPU per second of wall time (goal: below 5)\n",
              used * 1000.0 / (kIdleMs / 1000.0));
  return 0;
}
