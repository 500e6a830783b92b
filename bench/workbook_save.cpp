// Saving the record-search workbook of the longest period, 2000 days of
// eleven rows and the serial-number row: 22,001 rows in column 1.
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/automation/spreadsheet_server.h"
#include "tests/support/period_report_rows.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const QTemporaryDir folder;
  const std::string path = folder.filePath("2005-03-07_10-00-00_ZR40_Report.xls").toStdString();
  const std::vector<ReportRow> rows = PeriodReportRows(2000);

  const Variant application = CreateOleObject(kSpreadsheetProgId);
  application.OlePropertySet("Visible", false);
  const Variant book = application.OlePropertyGet("Workbooks").OleFunction("Add");
  const Variant sheet = book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  sheet.OlePropertySet("Name", "PERIOD REPORT");
  sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 30);
  const Clock::time_point filling = Clock::now();
  for (const ReportRow& row : rows) sheet.OlePropertyGet("Cells", row.row, 1).OlePropertySet("Value", row.text);
  const double fillMs = MillisecondsSince(filling);

  constexpr int kSaves = 11;
  std::vector<double> saves;
  for (int i = 0; i < kSaves; ++i) {
    const Clock::time_point start = Clock::now();
    book.OleFunction("SaveAs", path, kWorkbookNormalFormat);
    saves.push_back(MillisecondsSince(start));
  }
  application.OleFunction("Quit");
  std::sort(saves.begin(), saves.end());
  std::printf("workbook of 2000 days, %d rows: SaveAs median %.1f ms of %d saves, max %.1f ms (goal: under 100 ms); "
              "file %ju bytes; writing its %zu cells took %.1f ms\n",
              rows.back().row, saves[kSaves / 2], kSaves, saves.back(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(path)), rows.size(), fillMs);
  return 0;
}
