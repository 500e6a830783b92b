// The preview of a coin ticket of ten lines, five of them logos of 341 rows:
// from the click to the first paint of the shown preview window, and the
// resident memory over a hundred previews.
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string field;
  long value = 0;
  while (status >> field) {
    if (field == "VmRSS:") {
      status >> value;
      return value;
    }
  }
  return 0;
}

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

  std::vector<double> times{PreviewOnce(paints)};
  const long firstKb = ResidentKilobytes();
  times.push_back(PreviewOnce(paints));
  const long secondKb = ResidentKilobytes();
  for (int i = 2; i < 100; ++i) times.push_back(PreviewOnce(paints));
  const long lastKb = ResidentKilobytes();
  std::sort(times.begin(), times.end());
  std::printf("preview of ten lines, five 341-row logos, click to first paint: median %.1f ms of 100, max %.1f ms "
              "(goal: under 50)\n",
              times[times.size() / 2], times.back());
  // The second preview is the first to clear rows that hold loaded logos.
  std::printf("resident memory after the first preview %ld kB, the second %ld kB, the hundredth %ld kB "
              "(goal: no growth)\n",
              firstKb, secondKb, lastKb);
  return 0;
}
