// Pacing of a format block: the time from its first to its last byte as the
// printer sees them. The floor is 267 pauses of 10 ms.
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  constexpr int kBlocks = 5;
  const std::vector<double> spans = program.ByteSpans(kBlocks, [] { Form1->SetCoinClick(nullptr); });
  const double median = spans[kBlocks / 2];
  constexpr double kFloor = 267 * 10.0;
  std::printf("format block of 268 bytes, first to last byte: median %.0f ms of %d blocks, max %.0f ms; "
              "floor %.0f ms, %.1f %% over (goal: within 2 %%)\n",
              median, kBlocks, spans.back(), kFloor, (median - kFloor) / kFloor * 100);
  return 0;
}
