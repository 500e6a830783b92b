// A record search whose reply holds 2000 days with the export flag set: from
// the reply's last byte to "Finish outputing EXCEL file.". The floor is the
// 50 ms that end the burst.
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/bench_row.h"
#include "bench/bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds `count` day records whose figures are all derived from the day index, so no two days are
// alike; day 2, for example, gives 1324, 500002, 3999999998 and 2, and the last field cycles
// through 0 to 499.
std::vector<PrinterEmulator::DayTotals> Days(int count) {
  std::vector<PrinterEmulator::DayTotals> days;
  for (int day = 0; day < count; ++day) {
    days.push_back({static_cast<std::uint32_t>(1250 + 37 * day), static_cast<std::uint32_t>(500000 + day),
                    static_cast<std::uint32_t>(4000000000u - static_cast<std::uint32_t>(day)),
                    static_cast<std::uint16_t>(day % 500)});
  }
  return days;
}

}  // namespace

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  program.FindPrinter();
  // The emulated printer's record report is set up once, before any run, so every search gets the
  // same 2000-day reply with two decimals.
  program.printer.WithModel([](PrinterEmulator::Model& m) {
    m.recordReport.status.reset();
    m.recordReport.decimals = 2;
    m.recordReport.days = Days(2000);
  });
  // The second date is 1999 days after the first, so the period spans 2000 days inclusive and
  // matches the model's day count.
  Form1->DateTimePicker1->SetDate(EncodeDate(2005, 3, 7));
  Form1->DateTimePicker2->SetDate(EncodeDate(2005, 3, 7) + 1999);
  Clock::time_point finished{};
  // textChanged fires on every change to the memo, so only the first change that shows the finish
  // line sets the time; each run clears it to zero first.
  QObject::connect(Form1->Memo1, &QPlainTextEdit::textChanged, [&finished] {
    if (finished == Clock::time_point{} && Form1->Memo1->toPlainText().contains("Finish outputing EXCEL file.")) {
      finished = Clock::now();
    }
  });

  constexpr int kRuns = 5;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    SetCurrentTime(CurrentTime() + 1);
    Form1->Memo1->clear();
    finished = {};
    program.printer.ClearReceived();
    Form1->Button4Click(nullptr);
    // Returns once the program has no record search pending; the export's finish line may already
    // have come by then.
    RunLoopUntil([] { return PendingRecordSearch == 0; });
    // The printer writes its whole reply when the command's last byte comes.
    const Clock::time_point replied = program.printer.Received().back().at;
    // A zero time point means the finish line never appeared during this run.
    if (finished == Clock::time_point{}) {
      std::fprintf(stderr, "the export did not finish\n");
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(finished - replied).count());
    // Deletes the workbooks the runs leave beside the executable, matched by the end of their
    // names.
    for (const auto& entry : std::filesystem::directory_iterator(QCoreApplication::applicationDirPath().toStdString())) {
      if (entry.path().string().ends_with("_ZR40_Report.xls")) {
        std::filesystem::remove(entry.path());
      }
    }
  }
  // The goal is under 300 ms; the "50 ms" floor is shown only as text and plays no part in whether
  // the row is met.
  PrintUnderRow("2000-day workbook export, the reply's last byte to the finish line" + MedianOf(kRuns), Median(times),
                300, 0, "ms", "50 ms");
  return 0;
}
