// The "Save" buttons of the multiplier and print-status groups and the
// record search's "Search && Print".
#include "console/command_bytes.h"
#include "console/command_sender.h"
#include "console/main_window.h"

namespace {

SearchDate DateOf(const TDateTimePicker& picker) {
  const DateParts date = DecodeDate(picker.Date());
  return {date.year, date.month, date.day};
}

bool InSearchYears(const SearchDate& date) { return date.year >= kFirstPrinterYear && date.year <= kLastPrinterYear; }

}  // namespace

// All four texts are converted before anything is sent, so a text that is
// not a number leaves the printer and PrinterBusy untouched.
void TForm1::Button1Click(TObject*) {
  if (!PassGuards(Guards::ReadyBusy)) return;
  MultiplierSetting setting;
  setting.coin = StrToInt(Edit11->Text());
  setting.note = StrToInt(Edit12->Text());
  setting.payout = StrToInt(Edit13->Text());
  setting.decimals = StrToInt(Edit14->Text());
  SendCommand(MultiplierDecimalCommand(setting), Reports("Set data mutiplier & floating-point finished ."));
}

void TForm1::Button2Click(TObject*) {
  if (!PassGuards(Guards::ReadyBusy)) return;
  PrintStatusSetting setting;
  setting.coinTicket = CheckBox1->Checked();
  setting.noteTicket = CheckBox2->Checked();
  setting.payoutTicket = CheckBox3->Checked();
  setting.payoutSymbol = CheckBox4->Checked();
  setting.recordSearch = CheckBox5->Checked();
  const std::array<std::uint8_t, 3> bytes{ESC, 0xF7, PrintStatusFlags(setting)};
  SendCommand(bytes, Reports("Set print status finished ."));
}

// The wait starts before the date lines, so the time-out line takes the
// place of the first of them.
void TForm1::Button4Click(TObject*) {
  if (!PassGuards(Guards::ReadyBusy)) return;
  const SearchDate beginning = DateOf(*DateTimePicker1);
  const SearchDate ending = DateOf(*DateTimePicker2);
  if (!InSearchYears(beginning) || !InSearchYears(ending)) {
    Memo1->Lines.Add("Year must be from 2002 to 2021.");
    Memo1->Lines.Add("");
    return;
  }
  SendCommand(RecordSearchCommand(beginning, ending), Awaits(PendingRecordSearch));
  Memo1->Lines.Add("The begining date you selected : " + DateToStr(DateTimePicker1->Date()));
  Memo1->Lines.Add("The final date you selected : " + DateToStr(DateTimePicker2->Date()));
  Memo1->Lines.Add("");
}
