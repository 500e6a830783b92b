// The time from the printer's last byte of a reply to its line in the
// message window. The floor is the 50 ms pause that ends a burst.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();

  constexpr int kReplies = 20;
  std::vector<double> latencies;
  for (int i = 0; i < kReplies; ++i) {
    const int before = Form1->Memo1->Lines.Count();
    // The printer's "renew records finished" message, which adds a line
    // whatever is pending.
    program.printer.Send({0x77, 0x33});
    const auto sent = std::chrono::steady_clock::now();
    RunLoopUntil([&] { return Form1->Memo1->Lines.Count() > before; });
    latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    RunLoopFor(100);
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = (latencies[kReplies / 2 - 1] + latencies[kReplies / 2]) / 2;
  std::printf("reply to message line: median %.1f ms of %d replies, %.1f ms over the 50 ms burst end (goal: within 10)\n",
              median, kReplies, median - 50.0);
  return 0;
}
