// Pacing of the printer's clock command: the time from its first to its last
// byte as the printer sees them. The floor is 11 pauses of 10 ms.
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "platform/vcl/sysutils.h"
#include "tests/support/local_time.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  // A year the printer's clock can hold.
  SetCurrentTime(LocalTimeAt(2013, 5, 7, 14, 3, 0));
  constexpr int kCommands = 10;
  const std::vector<double> spans = program.ByteSpans(kCommands, [] { Form1->SetDateTimeClick(nullptr); });
  const double median = (spans[kCommands / 2 - 1] + spans[kCommands / 2]) / 2;
  constexpr double kFloor = 11 * 10.0;
  std::printf("date & time command, first to last byte: median %.1f ms of %d commands, max %.1f ms; "
              "floor %.0f ms, %.1f %% over (goal: within 10 %%)\n",
              median, kCommands, spans.back(), kFloor, (median - kFloor) / kFloor * 100);
  return 0;
}
