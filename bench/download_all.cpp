// The download-all sequence with every step answered at once: its time beyond
// the steps' own floors and its ten one-second pauses.
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_row.h"
#include "bench/bench_support.h"
#include "console/logo.h"
#include "link/protocol_state.h"
#include "tests/support/bitmaps.h"

namespace {

// Each step's floor: a pause after every byte, and where the sequence waits
// for the printer's answer the 50 ms that end it (the answer is read only once
// the last byte's pause is over).
constexpr double kClock = 12 * 10 + 50;
constexpr double kErase = 2 * 10 + 50;
constexpr double kMultipliers = 9 * 10;  // no answer
constexpr double kPrintStatus = 3 * 10;  // no answer
constexpr double kFormat = 268 * 10 + 50;
constexpr double kTwoRowLogo = 4 * 10 + 50 + 2 * (48 * 10 + 50);
constexpr double kPauses = 10 * 1000;

}  // namespace

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  SetCurrentTime(std::time_t{1367935439});  // 7 May 2013: a year the printer's clock can hold
  const std::string folder = QDir::currentPath().toStdString();
  for (int slot : {1, 2, 3}) {
    const std::string path = folder + "/logo" + std::to_string(slot) + ".bmp";
    WriteBytes(path, BitmapBytes({.height = 2, .black = [](int x, int) { return x < 8; }}));
    LogoSlotOf(slot).path = path;
  }

  constexpr int kRuns = 3;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    Form1->ProgameAll1Click(nullptr);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double floor = kClock + kErase + kMultipliers + kPrintStatus + 3 * kFormat + 3 * kTwoRowLogo + kPauses;
  PrintOverFloorRow("download all with two-row logos, every step answered" + MedianOf(kRuns), Median(times), floor, 2);
  return 0;
}
