// The time from the printer's last byte of a reply to its line in the
// message window. The floor is the 50 ms pause that ends a burst.
#include <chrono>
#include <vector>

#include "bench/bench_row.h"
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
  const double median = Median(latencies);
  constexpr double kFloor = 50;
  PrintRow({"reply latency, the printer's last byte to the message-window line" + MedianOf(kReplies),
            Figure(median, 1, "ms"), Figure(kFloor, 0, "ms"), "within 2 ms of the floor", median - kFloor <= 2});
  return 0;
}
