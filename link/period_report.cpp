/*
 * Turns a record-search reply in ReceiveBuffer into a spreadsheet through automation. WriteReport
 * makes a fresh sheet, reads the begin date, end date and decimal count from the header, and
 * writes eleven rows for each day that arrived whole. It adds the serial number when its trailer
 * arrived, saves the workbook beside the executable and quits the application. The automation
 * references sit in file-scope state that each export overwrites. An automation error or an
 * invalid begin date unwinds to ExportPeriodReport, which writes the failure lines instead.
 */
#include "link/period_report.h"

#include <QDate>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>

#include "link/main_window_controls.h"
#include "link/record_search.h"
#include "link/reply_decoder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

Variant ReportApplication;

namespace {

constexpr const char* kProgId = "Excel.Application";
// The application's normal workbook format.
constexpr std::int32_t kWorkbookFormat = -4143;
// The day loop stops at this count with a note in the memo; day 2000 itself is never written.
constexpr std::uint32_t kMaxDays = 2000;
// Reply layout: an 8-byte header, 14 bytes per day, then a 13-byte trailer of a marker byte and
// twelve digit bytes.
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kDayBytes = 14;
constexpr std::size_t kTrailerBytes = 13;
// Each day takes eleven rows of column 1, the last one empty.
constexpr std::int32_t kRowsPerDay = 11;

// The references of the latest export; each export replaces them.
struct ReportObjects {
  Variant workbooks, workbook, sheets, sheet, column, cell;
};
ReportObjects report;

// Raised for a first day that is no calendar date; it ends the export as an
// automation error does.
class NoBeginDate {};

// Little-endian reads. The top byte is cast first so that shifting it by 24 happens in unsigned
// arithmetic.
std::uint32_t U32At(std::size_t at) {
  return ReceiveBuffer[at] | ReceiveBuffer[at + 1] << 8 | ReceiveBuffer[at + 2] << 16 |
         static_cast<std::uint32_t>(ReceiveBuffer[at + 3]) << 24;
}

std::uint16_t U16At(std::size_t at) {
  return static_cast<std::uint16_t>(ReceiveBuffer[at] | ReceiveBuffer[at + 1] << 8);
}

// The running instance; when it has ended (its Quit ends it), a new one.
Variant AttachOrCreate() {
  try {
    return GetActiveOleObject(kProgId);
  } catch (const EOleError&) {
    return CreateOleObject(kProgId);
  }
}

void PutCell(std::int32_t row, const AnsiString& text) {
  report.cell = report.sheet.OlePropertyGet("Cells", row, std::int32_t{1});
  report.cell.OlePropertySet("Value", text);
}

void PrepareSheet() {
  // The first export creates the application. Later exports attach to the running one, or create a
  // new one once the previous export's Quit has ended it.
  ReportApplication = ReportApplication.Kind() == VariantKind::Empty ? CreateOleObject(kProgId) : AttachOrCreate();
  ReportApplication.OlePropertySet("Visible", false);
  report.workbooks = ReportApplication.OlePropertyGet("Workbooks");
  report.workbook = report.workbooks.OleFunction("Add");
  report.sheets = report.workbook.OlePropertyGet("Worksheets");
  report.sheet = report.sheets.OlePropertyGet("Item", std::int32_t{1});
  report.sheet.OlePropertySet("Name", "PERIOD REPORT");
  report.column = report.sheet.OlePropertyGet("Columns", std::int32_t{1});
  report.column.OlePropertySet("ColumnWidth", std::int32_t{30});
}

TDateTime BeginDate() {
  // The year is two digits after 2000; bytes 22, 2, 30 make February 30, which is invalid and
  // throws NoBeginDate.
  const QDate begin(2000 + ReceiveBuffer[0], ReceiveBuffer[1], ReceiveBuffer[2]);
  if (!begin.isValid()) throw NoBeginDate();
  return FromQDate(begin);
}

void PutDay(std::uint32_t n, TDateTime begin, double divisor) {
  // Day n holds coin, note and payout totals as 32-bit values scaled by the divisor, then a 16-bit
  // ticket count that is not scaled. For day 2 that is byte 8 + 28 = 36 and rows 23 to 32.
  const std::size_t at = kHeaderBytes + kDayBytes * n;
  const std::int32_t top = kRowsPerDay * static_cast<std::int32_t>(n);
  PutCell(top + 1, "Date & Time");
  PutCell(top + 2, DateToStr(begin + n));
  PutCell(top + 3, "Coin-In");
  PutCell(top + 4, FloatToStr(U32At(at) / divisor));
  PutCell(top + 5, "Note-In");
  PutCell(top + 6, FloatToStr(U32At(at + 4) / divisor));
  PutCell(top + 7, "Payout");
  PutCell(top + 8, FloatToStr(U32At(at + 8) / divisor));
  PutCell(top + 9, "Ticket-Out");
  PutCell(top + 10, FloatToStr(U16At(at + 12)));
}

// "YYYY-MM-DD_HH-MM-SS_ZR40_Report.xls" in the program's own folder.
AnsiString ReportFileName(const std::tm& start) {
  const AnsiString exe = Application->ExeName();
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &start);
  // Keeps the executable's path up to its last slash, so the file lands in the program's folder.
  return exe.substr(0, exe.rfind('/') + 1) + stamp + "_ZR40_Report.xls";
}

void WriteReport(std::size_t received, TMemoLines& memo) {
  PrepareSheet();
  // Taken before the days are written, so the name shows when the export began.
  const std::tm start = LocalTime();
  const TDateTime begin = BeginDate();
  // A power of ten as a floating-point number, so that any decimals scale.
  const double divisor = std::pow(10.0, ReceiveBuffer[7]);
  // Counts from the printer's day numbers: an end date one day after the begin date gives 1, and
  // the loop then writes days 0 and 1.
  const auto days = static_cast<std::uint32_t>(ComputeDayNumber(ReceiveBuffer[3], ReceiveBuffer[4], ReceiveBuffer[5]) -
                                               ComputeDayNumber(ReceiveBuffer[0], ReceiveBuffer[1], ReceiveBuffer[2]));
  // Only whole day records count: 55 bytes give (55 - 8) / 14 = 3.
  const std::size_t daysReceived = received > kHeaderBytes ? (received - kHeaderBytes) / kDayBytes : 0;
  std::uint32_t n = 0;
  for (; n <= days; ++n) {
    // Lets the window repaint and take input between days, since an export can run long.
    Application->ProcessMessages();
    if (n == kMaxDays) {
      memo.Add("Max 2000 days for EXCEL");
      break;
    }
    if (n >= daysReceived) break;
    // On exports of eleven days or more, every eleventh day rewrites the progress line with n % 10
    // dots; day 22 shows two.
    if (days >= 11 && n % 11 == 0) memo.Put(ProgressLineIndex, "Output EXCEL file" + AnsiString(n % 10, '.'));
    PutDay(n, begin, divisor);
  }
  // n is the number of days written, so the trailer is looked for right after the last one
  // written.
  const std::size_t trailer = kHeaderBytes + kDayBytes * n;
  if (received >= trailer + kTrailerBytes && ReceiveBuffer[trailer] == 1) {
    AnsiString digits;
    for (std::size_t i = 1; i < kTrailerBytes; ++i) digits += static_cast<char>('0' + ReceiveBuffer[trailer + i]);
    // The serial line takes the first row below the last day's block.
    PutCell(kRowsPerDay * static_cast<std::int32_t>(n) + 1, "   -- Serial Number : " + digits + " --");
  }
  // Saved under the name from the start time in the normal format. The application is then quit,
  // so the next export must attach to it or create it again.
  report.workbook.OleFunction("SaveAs", ReportFileName(start), kWorkbookFormat);
  ReportApplication.OleFunction("Quit");
  memo.Put(ProgressLineIndex, "Finish outputing EXCEL file.");
  memo.Add("");
}

void ReportFailure(TMemoLines& memo) {
  memo.Add("Can't output EXCEL file.");
  memo.Add("");
}

}  // namespace

void ExportPeriodReport(std::size_t received) {
  TMemoLines& memo = Window.Memo1->Lines;
  // Either failure, from any step of WriteReport, stops the export at that step and writes the
  // failure lines.
  try {
    WriteReport(received, memo);
  } catch (const EOleError&) {
    ReportFailure(memo);
  } catch (const NoBeginDate&) {
    ReportFailure(memo);
  }
}
