// A read of the serial number from the click to the digits in Edit1. The
// floor: the request and its copy (8 bytes, 6 pauses of 10 ms), the printer's
// 36-byte frame at 2400 baud (150 ms) and the 50 ms of quiet that end a burst.
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_row.h"
#include "bench/serial_number_bench.h"

int main(int argc, char** argv) {
  SerialNumberBench bench(argc, argv);
  if (PortOpen != 1) {
    std::fprintf(stderr, "COM2 did not open\n");
    return 1;
  }
  constexpr int kReads = 10;
  std::vector<double> times;
  for (int i = 0; i < kReads; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Form1->Button1->click();
    RunLoopUntil([] { return Form1->Edit1->Text() == "201305070042"; });
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    RunLoopFor(100);
  }
  constexpr double kFloor = 6 * 10.0 + 36 * 10 * 1000.0 / 2400 + 50;
  PrintOverFloorRow("`Quillo`'s serial-number read, click to the digits" + MedianOf(kReads), Median(times), kFloor, 5, 1);
  return 0;
}
