// The preview of a coin ticket of ten lines, five of them logos of 341 rows:
// from the click to the first paint of the shown preview window, and the
// growth of the resident memory over a hundred previews.
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_row.h"
#include "bench/bench_support.h"
#include "console/logo.h"
#include "console/ticket_design.h"
#include "preview/preview_window.h"
#include "tests/support/bitmaps.h"

namespace {

// Notes the paints of the window it watches.
class Paints : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// One preview from the click, the preview window closed before it; returns
// the milliseconds until the first paint of the preview window's panel.
double PreviewOnce(Paints& paints) {
  Form3->close();
  QCoreApplication::processEvents();
  const int before = paints.count;
  const auto start = std::chrono::steady_clock::now();
  Form1->CoinTicket1Click(nullptr);
  RunLoopUntil([&] { return paints.count > before; });
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  const std::string folder = QDir::currentPath().toStdString();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string path = folder + "/logo" + std::to_string(slot) + ".bmp";
    WriteBytes(path, BitmapBytes({.height = 341, .black = [slot](int x, int y) { return (x + y) % (slot + 2) == 0; }}));
    LogoSlotOf(slot).path = path;
    LogoSlotOf(slot).height = 341;
  }
  const auto lines = DesignerPage(TicketKind::Coin);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].kind->SetItemIndex(i % 2 == 0 ? static_cast<int>(i / 2 % 3) + 1 : 0);
    lines[i].text->SetText("LINE " + std::to_string(i + 1));
    lines[i].height->SetItemIndex(1);
  }
  Paints paints;
  Form3->Panel1->installEventFilter(&paints);

  constexpr int kPreviews = 100;
  std::vector<double> times{PreviewOnce(paints)};
  // The second preview is the first to clear rows that hold loaded logos.
  times.push_back(PreviewOnce(paints));
  const long secondKb = ProcStatusKilobytes("VmRSS:");
  while (times.size() < std::size_t{kPreviews}) times.push_back(PreviewOnce(paints));
  const long lastKb = ProcStatusKilobytes("VmRSS:");
  PrintUnderRow("preview of ten lines, five of them 341-row logos, click to first paint" + MedianOf(kPreviews),
                Median(times), 50, 1, "ms");
  char memory[96];
  std::snprintf(memory, sizeof memory, "%+ld kB from the 2nd to the %dth (%.1f MB)", lastKb - secondKb, kPreviews,
                lastKb / 1024.0);
  PrintRow({"`Print`'s resident memory over " + std::to_string(kPreviews) + " previews", memory, "", "no growth", lastKb <= secondKb});
  return 0;
}
