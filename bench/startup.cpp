// Start-up of the main program: from the process start to the first paint of
// the shown main window, with all its controls. Each run is a fresh process.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "bench/bench_row.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "platform/vcl/application.h"

namespace {

const auto processStart = std::chrono::steady_clock::now();

// Notes the first paint of the window it watches.
class FirstPaint : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// One start in this process; prints the milliseconds it took.
int StartOnce(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  CreatePrintForms();
  FirstPaint paint;
  Form1->installEventFilter(&paint);
  Form1->Show();
  while (!paint.painted) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count());
  std::fflush(stdout);
  ExitProcess(0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1) return StartOnce(argc, argv);
  QCoreApplication core(argc, argv);
  QTemporaryDir folder;
  std::ofstream((folder.path() + "/comm.ini").toStdString());
  constexpr int kStarts = 11;
  std::vector<double> times;
  for (int i = 0; i < kStarts; ++i) {
    QProcess start;
    start.setWorkingDirectory(folder.path());
    start.start(QCoreApplication::applicationFilePath(), {"once"});
    bool read = false;
    const double ms = start.waitForFinished(30000) ? start.readAllStandardOutput().trimmed().toDouble(&read) : 0;
    if (!read) {
      std::fprintf(stderr, "a start did not report its time\n");
      return 1;
    }
    times.push_back(ms);
  }
  PrintUnderRow("start-up, process start to the first paint of the main window" + MedianOf(kStarts), Median(times), 300,
                0, "ms");
  return 0;
}
