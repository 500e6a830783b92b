// Print's peak resident memory through the download-all sequence with three
// logos of 341 rows, the largest a slot takes, every step answered at the
// real pacing: about nine and a half minutes.
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_row.h"
#include "bench/bench_support.h"
#include "console/logo.h"
#include "tests/support/bitmaps.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  SetCurrentTime(std::time_t{1367935439});  // 7 May 2013: a year the printer's clock can hold
  constexpr int kRows = 341;
  const std::string folder = QDir::currentPath().toStdString();
  for (int slot : {1, 2, 3}) {
    const std::string path = folder + "/logo" + std::to_string(slot) + ".bmp";
    WriteBytes(path, BitmapBytes({.height = kRows, .black = [slot](int x, int y) { return (x + y) % (slot + 1) == 0; }}));
    LogoSlotOf(slot).path = path;
    LogoSlotOf(slot).height = kRows;
  }

  const auto start = std::chrono::steady_clock::now();
  Form1->ProgameAll1Click(nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto logos = program.printer.ModelSnapshot().logos;
  const bool allRows = logos.size() == 3 && std::all_of(logos.begin(), logos.end(), [](const Bytes& logo) {
                         return logo.size() == 4 + kRows * 48;
                       });
  if (!Form1->Memo1->toPlainText().contains("Download all part finished!!") || !allRows) {
    std::fprintf(stderr, "the download-all sequence did not deliver the three logos\n");
    return 1;
  }
  std::fprintf(stderr, "download all with three %d-row logos took %.0f s\n", kRows, seconds);
  PrintUnderRow("`Print`'s peak resident memory, download all with three 341-row logos (one run of "
                    "the whole sequence)",
                ProcStatusKilobytes("VmHWM:") / 1024.0, 60, 1, "MB");
  return 0;
}
