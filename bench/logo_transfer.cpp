// A 20-row logo through the emulator, from the header's first byte to the
// decoded 0xAB, against its floor; and the CPU time the program uses while it
// waits for the printer's acknowledgement.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/bench_support.h"
#include "console/logo.h"
#include "link/protocol_state.h"
#include "tests/support/bitmaps.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every byte's pause is slept out before the printer's 'B' is read, and the
// 'B' ends 50 ms after it is read: the header's four pauses and 50 ms, then
// per row 48 pauses and 50 ms (the last row's answer is the 0xAB).
double FloorMs(int rows) { return 4 * 10 + 50 + rows * (48 * 10 + 50); }

// The CPU time of the whole process in the middle of a long header wait: a
// one-row logo whose header the printer answers only after seven seconds.
double CpuPerSecondOfWaiting(BenchProgram& program) {
  program.printer.ReplyTo({0x1D, 0xF8}, 2, [](const Bytes&) { return Bytes{}; });
  program.printer.ClearReceived();
  double perSecond = 0;
  std::thread printer([&] {
    program.printer.WaitForReceived(4, std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu = CpuMilliseconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    perSecond = (CpuMilliseconds() - cpu) / 5;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.printer.Send({0x42});
    program.printer.WaitForReceived(4 + 48, std::chrono::seconds(30));
    program.printer.Send({0xAB});
  });
  Form1->SetLogo2Click(nullptr);
  printer.join();
  return perSecond;
}

}  // namespace

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  const std::string folder = QDir::currentPath().toStdString();
  WriteBytes(folder + "/logo20.bmp", BitmapBytes({.height = 20, .black = [](int x, int y) { return x == y; }}));
  WriteBytes(folder + "/logo1.bmp", BitmapBytes({.height = 1}));
  LogoPath1 = folder + "/logo20.bmp";
  LogoPath2 = folder + "/logo1.bmp";

  std::vector<double> spans;
  for (int run = 0; run < 3; ++run) {
    program.printer.ClearReceived();
    Form1->SetLogo1Click(nullptr);
    const auto end = Clock::now();
    spans.push_back(Milliseconds(end - program.printer.Received().front().at));
  }
  std::sort(spans.begin(), spans.end());
  const double took = spans[1];
  const double floor = FloorMs(20);
  std::printf("logo of 20 rows, header's first byte to the printer's 0xAB decoded: %.0f ms (median of 3); floor "
              "%.0f ms, %.1f %% over (goal: within 2 %%)\n",
              took, floor, (took - floor) / floor * 100);
  std::printf("waiting for the printer's acknowledgement: %.2f ms CPU per second (goal: under 5)\n",
              CpuPerSecondOfWaiting(program));
  return 0;
}
