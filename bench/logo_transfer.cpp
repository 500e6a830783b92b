// A 20-row logo through the emulator, from the header's first byte to the
// decoded 0xAB, against its floor; and the CPU time the program uses while it
// waits for the printer's acknowledgement.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_row.h"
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

constexpr int kWaitSeconds = 5;

// The CPU time of the whole process per second in the middle of a long
// header wait, one figure for each of five seconds: a one-row logo whose
// header the printer answers only after seven seconds.
std::vector<double> CpuPerSecondOfWaiting(BenchProgram& program) {
  program.printer.ReplyTo({0x1D, 0xF8}, 2, [](const Bytes&) { return Bytes{}; });
  program.printer.ClearReceived();
  std::vector<double> perSecond;
  std::thread printer([&] {
    program.printer.WaitForReceived(4, std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int second = 0; second < kWaitSeconds; ++second) {
      const double cpu = CpuMilliseconds();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      perSecond.push_back(CpuMilliseconds() - cpu);
    }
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

  constexpr int kRuns = 3;
  std::vector<double> spans;
  for (int run = 0; run < kRuns; ++run) {
    program.printer.ClearReceived();
    Form1->SetLogo1Click(nullptr);
    const auto end = Clock::now();
    spans.push_back(Milliseconds(end - program.printer.Received().front().at));
  }
  PrintOverFloorRow("logo of 20 rows with acknowledgements, header's first byte to the 0xAB decoded" +
                        MedianOf(kRuns),
                    Median(spans), FloorMs(20), 2);
  PrintUnderRow("CPU while a logo waits for the printer's acknowledgement, a second" + MedianOf(kWaitSeconds),
                Median(CpuPerSecondOfWaiting(program)), 5, 2, "ms CPU/s");
  return 0;
}
