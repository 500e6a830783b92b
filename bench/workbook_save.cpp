// Saving the record-search workbook of the longest period, 2000 days of
// eleven rows and the serial-number row: 22,001 rows in column 1.
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "bench/bench_row.h"
#include "platform/automation/automation.h"
#include "platform/automation/spreadsheet_server.h"
#include "tests/support/period_report_rows.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time on the steady clock, in milliseconds.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const QTemporaryDir folder;
  const std::string path = folder.filePath("2005-03-07_10-00-00_ZR40_Report.xls").toStdString();
  const std::vector<ReportRow> rows = PeriodReportRows(2000);

  // The spreadsheet is built and filled once, hidden, before any timing starts, so the timed loop
  // measures only the saves.
  const Variant application = CreateOleObject(kSpreadsheetProgId);
  application.OlePropertySet("Visible", false);
  const Variant book = application.OlePropertyGet("Workbooks").OleFunction("Add");
  const Variant sheet = book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  sheet.OlePropertySet("Name", "PERIOD REPORT");
  sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 30);
  // One cell in column 1 for each report row, at the row number that row carries.
  for (const ReportRow& row : rows) sheet.OlePropertyGet("Cells", row.row, 1).OlePropertySet("Value", row.text);

  // Eleven saves of the same book to the same path; with an odd count, the median is the
  // sixth-fastest save.
  constexpr int kSaves = 11;
  std::vector<double> saves;
  for (int i = 0; i < kSaves; ++i) {
    const Clock::time_point start = Clock::now();
    book.OleFunction("SaveAs", path, kWorkbookNormalFormat);
    saves.push_back(MillisecondsSince(start));
  }
  // The spreadsheet program is told to quit before the row is printed.
  application.OleFunction("Quit");
  // The row count in the label is the last report row's number, not the size of the vector.
  PrintUnderRow("saving the workbook of 2000 days, " + std::to_string(rows.back().row) + " rows" + MedianOf(kSaves),
                Median(saves), 100, 1, "ms");
  return 0;
}
