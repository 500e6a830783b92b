// Pacing of the printer's clock command: the time from its first to its last
// byte as the printer sees them. The floor is 11 pauses of 10 ms.
#include <vector>

#include "bench/bench_row.h"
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
  constexpr double kFloor = 11 * 10.0;
  PrintOverFloorRow("clock command, 12 bytes, first to last byte" + MedianOf(kCommands), Median(spans), kFloor, 2, 1);
  return 0;
}
