// Pacing of a format block: the time from its first to its last byte as the
// printer sees them. The floor is 267 pauses of 10 ms.
#include <vector>

#include "bench/bench_row.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  constexpr int kBlocks = 5;
  const std::vector<double> spans = program.ByteSpans(kBlocks, [] { Form1->SetCoinClick(nullptr); });
  constexpr double kFloor = 267 * 10.0;
  PrintOverFloorRow("format block, 268 bytes, first to last byte" + MedianOf(kBlocks), Median(spans), kFloor, 2);
  return 0;
}
