#include "link/record_search.h"

#include "link/main_window_controls.h"
#include "link/period_report.h"
#include "link/printer_years.h"
#include "link/reply_decoder.h"
#include "platform/vcl/controls.h"

namespace {

constexpr std::uint8_t kNoPaper = 0x00;
constexpr std::uint8_t kNoRecord = 0x55;
// The export flag's value that asks for the workbook, and the bytes up to
// and with the decimals, which the export needs whole.
constexpr std::uint8_t kExport = 1;
constexpr std::size_t kExportHeaderBytes = 8;

// "     2005/3/7": the year's two digits, month and day without padding.
AnsiString DateLine(std::size_t at) {
  const std::uint8_t year = ReceiveBuffer[at];
  return (year >= 10 ? "     20" : "     200") + IntToStr(year) + "/" + IntToStr(ReceiveBuffer[at + 1]) + "/" +
         IntToStr(ReceiveBuffer[at + 2]);
}

// Days of the months before month m of a common year, for m from 1 to 12.
constexpr std::int32_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int kLastTwoDigitYear = kLastPrinterYear - 2000;

// Days from 1 January 2002 to 1 January of 2000 + yy.
std::int32_t DaysBeforeYear(int yy) {
  if (yy < 3 || yy > kLastTwoDigitYear) return 0;
  std::int32_t days = 0;
  for (int year = 2; year < yy; ++year) days += year % 4 == 0 ? 366 : 365;
  return days;
}

}  // namespace

std::int32_t ComputeDayNumber(std::uint8_t yy, std::uint8_t mm, std::uint8_t dd) {
  std::int32_t monthPart = 0;
  if (mm >= 2 && mm <= 12) monthPart = kDaysBeforeMonth[mm - 1] + (mm >= 3 && yy % 4 == 0 ? 1 : 0);
  return DaysBeforeYear(yy) + monthPart + dd;
}

void ReportRecordSearch(std::size_t received) {
  TMemoLines& memo = Window.Memo1->Lines;
  if (ReceiveBuffer[0] == kNoPaper || ReceiveBuffer[0] == kNoRecord) {
    memo.Add(ReceiveBuffer[0] == kNoPaper ? "Printer have no paper ." : "No record be found .");
    memo.Add("");
    return;
  }
  memo.Add("The begining date ZR-40K selected :");
  memo.Add(DateLine(0));
  memo.Add("The final date ZR-40K selected :");
  memo.Add(DateLine(3));
  ProgressLineIndex = memo.Count();
  memo.Add("");
  if (received >= kExportHeaderBytes && ReceiveBuffer[6] == kExport) ExportPeriodReport(received);
}
