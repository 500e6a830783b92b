#include "link/record_search.h"

#include "link/main_window_controls.h"
#include "link/reply_decoder.h"
#include "platform/vcl/controls.h"

namespace {

constexpr std::uint8_t kNoPaper = 0x00;
constexpr std::uint8_t kNoRecord = 0x55;

// "     2005/3/7": the year's two digits, month and day without padding.
AnsiString DateLine(std::size_t at) {
  const std::uint8_t year = ReceiveBuffer[at];
  return (year >= 10 ? "     20" : "     200") + IntToStr(year) + "/" + IntToStr(ReceiveBuffer[at + 1]) + "/" +
         IntToStr(ReceiveBuffer[at + 2]);
}

}  // namespace

void ReportRecordSearch() {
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
}
