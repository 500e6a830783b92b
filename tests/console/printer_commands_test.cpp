// The command handlers end to end: what the printer receives for each menu
// item and button, and what the message window shows after its answer; the
// guards that refuse them.
#include <ctime>
#include <functional>

#include "tests/console/ready_printer_fixture.h"
#include "tests/support/local_time.h"
#include "tests/support/pacing.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

// Every control that sends a printer command.
constexpr const char* kSenders[] = {
    "PrintCoin",    "PrintNote",   "PrintPayout",    "PrintDaily",          "ReadFirmwareVersion",
    "ReadDateTime", "ReadTicketPoint", "ReadPrintTicket", "SummaryReport1", "EraseSummary",
    "DailyHistoryReport1", "FullCut2", "PartCut2",   "SetDateTime",         "YYMMDD1",
    "DDMMYY1",      "MMDDYY1",     "YYDDMM1",        "Enable1",             "Disable1",
    "Button1",      "Button2",     "Button4",        "SetCoin",             "SetNote",
    "SetPayout",    "SetLogo1",    "SetLogo2",       "SetLogo3",
};

// The senders of the Download menu, which also refuse while not online.
constexpr const char* kDownloadSenders[] = {"SetDateTime", "YYMMDD1", "DDMMYY1",  "MMDDYY1",  "YYDDMM1",
                                            "Enable1",     "Disable1", "SetCoin", "SetNote",  "SetPayout",
                                            "SetLogo1",    "SetLogo2", "SetLogo3"};

// Scans the Download menu's names one by one. The guard tests use it to tell which senders must
// report the printer as not online rather than busy.
bool IsDownloadSender(const std::string& control) {
  for (const char* name : kDownloadSenders) {
    if (control == name) return true;
  }
  return false;
}

// Both pickers must be set before "Button4" is chosen, because the record search reads its range
// from them when it runs.
void SearchFrom(TDateTime beginning, TDateTime ending) {
  Form1->DateTimePicker1->SetDate(beginning);
  Form1->DateTimePicker2->SetDate(ending);
}

// Leaves only this one of the print-status boxes checked.
void CheckOnly(TCheckBox* checked) {
  // Passing nullptr unchecks every box, since no box compares equal to it; this gives the "none
  // checked" case.
  for (TCheckBox* box : {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3, Form1->CheckBox4, Form1->CheckBox5}) {
    box->SetChecked(box == checked);
  }
}

// One row of the end-to-end table. `prepare` may be empty and is then skipped. `sent` is the exact
// byte sequence the printer must receive. The size of `lines` is also the count that AwaitEnd
// waits for.
struct CommandCase {
  const char* name;
  const char* control;
  std::function<void()> prepare;
  Bytes sent;
  std::vector<std::string> lines;
};

// Prints only the row's name, so a failing parameter is reported by name instead of by its bytes
// and callback.
std::ostream& operator<<(std::ostream& out, const CommandCase& row) { return out << row.name; }

// The table is built once, as a function-local static, and returned by reference. ValuesIn reads
// every row from that one vector.
const std::vector<CommandCase>& CommandCases() {
  // The print-status rows give one bit per box: 0x01, 0x02, 0x04, 0x20 and 0x40. With all boxes
  // checked the byte is their sum, 0x67. In the record-search rows each date goes out as year
  // minus 2000, month and day. For example, 2013-05-31 becomes 0x0D, 0x05, 0x1F, and 2021-12-31
  // becomes 0x15, 0x0C, 0x1F.
  static const std::vector<CommandCase> cases = {
      {"CoinTicket", "PrintCoin", {}, {0x1B, 0xFA}, {"Print coin ticket finished .", ""}},
      {"NoteTicket", "PrintNote", {}, {0x1B, 0xFB}, {"Print note ticket finished .", ""}},
      {"PayoutTicket", "PrintPayout", {}, {0x1B, 0xFC}, {"Print payout ticket finished .", ""}},
      {"DailyReport", "PrintDaily", {}, {0x1D, 0xF0}, {"Print daily report finished .", ""}},
      {"HistoryReport", "DailyHistoryReport1", {}, {0x1D, 0xF1}, {"Print daily history report finished .", ""}},
      {"FirmwareVersion",
       "ReadFirmwareVersion",
       {},
       {0x1D, 0xF9},
       {"Firmware version :", "     ZR40 V1.07", "", "Checksum :", "   3C5A", "   01F3"}},
      {"ReadDateTime", "ReadDateTime", {}, {0x1B, 0xF0}, {"Date & Time :", "     2013/05/07   14:03:59", ""}},
      {"ReadMultipliers",
       "ReadTicketPoint",
       {},
       {0x1D, 0xF5},
       {"Coin value per pulse :   1", "Note value per pulse :   1", "Payout value per pulse :   1",
        "Data has no floating-point .", ""}},
      {"ReadPrintStatus",
       "ReadPrintTicket",
       {},
       {0x1D, 0xF7},
       {"Print coin ticket .", "Print note ticket .", "Print payout ticket .", "Print date format is YY/MM/DD .",
        "Print symbol on payout-ticket .", "Print Record Search.", ""}},
      {"SummaryReport",
       "SummaryReport1",
       {},
       {0x1B, 0xF4},
       {"Total Coin : 120", "Total Note : 45", "Total Payout : 30", "Total TicketOut : 75", ""}},
      {"EraseRecord", "EraseSummary", {}, {0x1B, 0xF3}, {"Erase record finished .", ""}},
      {"FullCut", "FullCut2", {}, {0x1B, 0xF5}, {"Test full cut finished .", ""}},
      {"PartCut", "PartCut2", {}, {0x1B, 0xF6}, {"Test part cut finished .", ""}},
      {"SetDateTime",
       "SetDateTime",
       [] { SetCurrentTime(LocalTimeAt(2013, 5, 7, 14, 3, 59)); },
       {0x1B, 0xF1, 0x31, 0x33, 0x30, 0x35, 0x30, 0x37, 0x31, 0x34, 0x30, 0x33},
       {"PC date & time : ", "       2013/05/07  14:03:59", "Set date & time finished .", ""}},
      {"DateFormatYYMMDD", "YYMMDD1", {}, {0x1B, 0xF9, 0x30}, {"Date format is now YY/MM/DD .", ""}},
      {"DateFormatDDMMYY", "DDMMYY1", {}, {0x1B, 0xF9, 0x31}, {"Date format is now DD/MM/YY .", ""}},
      {"DateFormatMMDDYY", "MMDDYY1", {}, {0x1B, 0xF9, 0x32}, {"Date format is now MM/DD/YY .", ""}},
      {"DateFormatYYDDMM", "YYDDMM1", {}, {0x1B, 0xF9, 0x33}, {"Day format is now YY/DD/MM .", ""}},
      {"SerialNumberOn", "Enable1", {}, {0x1B, 0xE6, 0x01}, {"Enable Printe Serial Number.", ""}},
      {"SerialNumberOff", "Disable1", {}, {0x1B, 0xE6, 0x00}, {"Disable Printe Serial Number.", ""}},
      {"MultipliersAtStart",
       "Button1",
       {},
       {0x1D, 0xF6, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00},
       {"Set data mutiplier & floating-point finished .", ""}},
      {"Multipliers",
       "Button1",
       [] {
         // 300 goes out low byte first as 0x2C, 0x01, and 9999 as 0x0F, 0x27. The row expects "-1"
         // as 0xFF, 0x00 and "2" as the single last byte 0x02.
         Form1->Edit11->SetText("300");
         Form1->Edit12->SetText("9999");
         Form1->Edit13->SetText("-1");
         Form1->Edit14->SetText("2");
       },
       {0x1D, 0xF6, 0x2C, 0x01, 0x0F, 0x27, 0xFF, 0x00, 0x02},
       {"Set data mutiplier & floating-point finished .", ""}},
      {"PrintStatusAllChecked", "Button2", {}, {0x1B, 0xF7, 0x67}, {"Set print status finished .", ""}},
      {"PrintStatusNoneChecked", "Button2", [] { CheckOnly(nullptr); }, {0x1B, 0xF7, 0x00},
       {"Set print status finished .", ""}},
      {"PrintStatusCoinTicketAlone", "Button2", [] { CheckOnly(Form1->CheckBox1); }, {0x1B, 0xF7, 0x01},
       {"Set print status finished .", ""}},
      {"PrintStatusNoteTicketAlone", "Button2", [] { CheckOnly(Form1->CheckBox2); }, {0x1B, 0xF7, 0x02},
       {"Set print status finished .", ""}},
      {"PrintStatusPayoutTicketAlone", "Button2", [] { CheckOnly(Form1->CheckBox3); }, {0x1B, 0xF7, 0x04},
       {"Set print status finished .", ""}},
      {"PrintStatusSymbolAlone", "Button2", [] { CheckOnly(Form1->CheckBox4); }, {0x1B, 0xF7, 0x20},
       {"Set print status finished .", ""}},
      {"PrintStatusRecordSearchAlone", "Button2", [] { CheckOnly(Form1->CheckBox5); }, {0x1B, 0xF7, 0x40},
       {"Set print status finished .", ""}},
      {"RecordSearch",
       "Button4",
       [] { SearchFrom(EncodeDate(2013, 5, 1), EncodeDate(2013, 5, 31)); },
       {0x1D, 0xF2, 0x0D, 0x05, 0x01, 0x0D, 0x05, 0x1F},
       {"The begining date you selected : " + DateToStr(EncodeDate(2013, 5, 1)),
        "The final date you selected : " + DateToStr(EncodeDate(2013, 5, 31)), "", "No record be found .", ""}},
      {"RecordSearchOverThePrintersWholeYears",
       "Button4",
       [] { SearchFrom(EncodeDate(2002, 1, 1), EncodeDate(2021, 12, 31)); },
       {0x1D, 0xF2, 0x02, 0x01, 0x01, 0x15, 0x0C, 0x1F},
       {"The begining date you selected : " + DateToStr(EncodeDate(2002, 1, 1)),
        "The final date you selected : " + DateToStr(EncodeDate(2021, 12, 31)), "", "No record be found .", ""}},
  };
  return cases;
}

// Each instance is a printer already detected by the fixture, given one CommandCase row.
class PrinterCommandTest : public ReadyPrinterTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PrinterCommandTest, SendsItsBytesAndShowsTheOutcome) {
  const CommandCase& row = GetParam();
  // prepare runs before the control is chosen, so the handler sees the edited texts, the checked
  // boxes or the set clock.
  if (row.prepare) row.prepare();
  Choose(row.control);
  // The handler's lines can stand before the request ends, so this waits for both. On failure it
  // prints whatever lines did appear.
  ASSERT_TRUE(AwaitEnd(row.lines.size())) << ::testing::PrintToString(NewLines());
  EXPECT_THAT(NewLines(), ElementsAreArray(row.lines));
  // The emulator may get the bytes after the lines appear, so the byte check first waits for the
  // full count.
  ASSERT_TRUE(printer.WaitForReceived(row.sent.size()));
  EXPECT_EQ(printer.ReceivedBytes(), row.sent);
  // The port's own write log must match what the emulator received, with nothing extra written.
  EXPECT_EQ(WrittenBytes(PortWrites()), row.sent);
  // Consecutive writes must be at least 10 ms apart.
  EXPECT_TRUE(PacedAtLeast(PortWrites(), 10ms));
  // After the outcome, the busy flag is cleared and Timer2, whose tick reports a timeout, is
  // stopped.
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

// Each row's name becomes the test's name, so names must be unique and made only of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCommand, PrinterCommandTest, ::testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using GuardTest = ReadyPrinterTest;

TEST_F(GuardTest, BeforeThePrinterIsFoundEveryCommandIsSilent) {
  // Overrides the fixture's detected state, so every handler sees the printer as not yet found.
  PrinterReady = 0;
  for (const char* control : kSenders) Choose(control);
  // Gives any late, asynchronous send time to reach the emulator before the three checks for
  // silence.
  RunFor(std::chrono::milliseconds(100));
  EXPECT_THAT(NewLines(), IsEmpty());
  EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
  EXPECT_THAT(Scripted().messages, IsEmpty());
}

TEST_F(GuardTest, WhileBusyEveryCommandRefuses) {
  // Forces the busy flag on, so every sender hits the busy guard.
  PrinterBusy = 1;
  for (const char* control : kSenders) {
    SCOPED_TRACE(control);
    // Resetting the mark for each control lets NewLines show only the lines this one control
    // added.
    linesBefore = Lines().size();
    Choose(control);
    EXPECT_THAT(NewLines(), ElementsAre("Printer is busy right now .", ""));
  }
  RunFor(std::chrono::milliseconds(100));
  EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
  // A refusal must leave the busy flag as it found it.
  EXPECT_EQ(PrinterBusy, 1);
}

TEST_F(GuardTest, NotOnlineAndBusyAtOnceGivesOnlyTheNotOnlineMessage) {
  PrinterState = NotOnline;
  PrinterBusy = 1;
  for (const char* control : kSenders) {
    SCOPED_TRACE(control);
    linesBefore = Lines().size();
    Choose(control);
    // Download senders test "not online" before "busy", so only the not-online line shows. The
    // other senders only check busy.
    if (IsDownloadSender(control)) {
      EXPECT_THAT(NewLines(), ElementsAre("Can't detect printer, please check it .", ""));
    } else {
      EXPECT_THAT(NewLines(), ElementsAre("Printer is busy right now .", ""));
    }
  }
  EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
}

TEST_F(GuardTest, ASecondReadWhileTheFirstIsAwaitedIsRefused) {
  // An empty reply means the printer never answers this read, so the first request stays awaited.
  printer.ReplyTo({0x1D, 0xF9}, {});
  Choose("ReadFirmwareVersion");
  Choose("ReadFirmwareVersion");
  EXPECT_THAT(NewLines(), ElementsAre("Printer is busy right now .", ""));
  // Only the first request's two bytes arrive. After the extra 100 ms the total is still two,
  // which proves the second request was never sent.
  ASSERT_TRUE(printer.WaitForReceived(2));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(printer.ReceivedBytes(), (Bytes{0x1D, 0xF9}));
  EXPECT_EQ(PendingReadFirmwareVersion, 1);
}

// Both outcomes are expected right after the two calls, with no AwaitEnd. A cut therefore ends and
// frees the printer within its own handler.
TEST_F(GuardTest, AnImmediateCommandLeavesThePrinterFreeForTheNext) {
  Choose("FullCut2");
  Choose("PartCut2");
  EXPECT_THAT(NewLines(), ElementsAre("Test full cut finished .", "", "Test part cut finished .", ""));
  ASSERT_TRUE(printer.WaitForReceived(4));
  EXPECT_EQ(printer.ReceivedBytes(), (Bytes{0x1B, 0xF5, 0x1B, 0xF6}));
}

TEST_F(GuardTest, AfterAReplyTimeOutReadsStillSendButDownloadsRefuse) {
  printer.ReplyTo({0x1D, 0xF9}, {});
  Choose("ReadFirmwareVersion");
  ASSERT_TRUE(printer.WaitForReceived(2));
  // Ninety ticks of the reply-supervision timer with no answer are what the test uses to reach
  // NotOnline; the next line asserts that state.
  for (int tick = 0; tick < 90; ++tick) Timer2Timer(nullptr);
  ASSERT_EQ(PrinterState, NotOnline);
  // Clears the first read's bytes and lines, so the final check sees only what is sent after the
  // timeout.
  printer.ClearReceived();
  linesBefore = Lines().size();

  Choose("ReadDateTime");
  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Date & Time :", "     2013/05/07   14:03:59", ""));
  for (const char* control : kDownloadSenders) {
    SCOPED_TRACE(control);
    linesBefore = Lines().size();
    Choose(control);
    EXPECT_THAT(NewLines(), ElementsAre("Can't detect printer, please check it .", ""));
  }
  RunFor(std::chrono::milliseconds(100));
  // Only the date-and-time read reaches the printer; each download sender is refused before
  // sending.
  EXPECT_EQ(printer.ReceivedBytes(), (Bytes{0x1B, 0xF0}));
}

struct ClockYearCase {
  int year;
  // A row with lines names the refusal text; a row with no lines expects the command to be sent.
  std::vector<std::string> lines;  // empty: the command goes out
};

std::ostream& operator<<(std::ostream& out, const ClockYearCase& row) { return out << row.year; }

class SetDateTimeYearTest : public ReadyPrinterTest, public ::testing::WithParamInterface<ClockYearCase> {};

TEST_P(SetDateTimeYearTest, OnlyYearsTheClockCanHoldAreSent) {
  const ClockYearCase& row = GetParam();
  // Years from 2021 up are set to the last minute of the year, and earlier years to the first
  // moment. So 2002-01-01 00:00 and 2021-12-31 23:59 must be sent, while 2001-01-01 and 2022-12-31
  // are refused.
  const bool lastDay = row.year >= 2021;
  SetCurrentTime(lastDay ? LocalTimeAt(row.year, 12, 31, 23, 59, 0) : LocalTimeAt(row.year, 1, 1, 0, 0, 0));
  Choose("SetDateTime");
  if (row.lines.empty()) {
    // 12 bytes is the full SetDateTime command, as in the table row.
    ASSERT_TRUE(printer.WaitForReceived(12));
    EXPECT_EQ(NewLines().at(0), "PC date & time : ");
  } else {
    RunFor(std::chrono::milliseconds(100));
    EXPECT_THAT(NewLines(), ElementsAreArray(row.lines));
    EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
    // A refused year must not leave the printer busy or a reply pending.
    EXPECT_EQ(PrinterBusy, 0);
    EXPECT_EQ(PendingSetDateTime, 0);
  }
}

// Four years: one outside each bound and the two bounds themselves; each test is named by its
// year.
INSTANTIATE_TEST_SUITE_P(Years, SetDateTimeYearTest,
                         ::testing::Values(ClockYearCase{2001, {"Year must be bigger than 2001.", ""}},
                                           ClockYearCase{2002, {}}, ClockYearCase{2021, {}},
                                           ClockYearCase{2022, {"Year must be smaller than 2022.", ""}}),
                         [](const auto& info) { return std::to_string(info.param.year); });

using SetDateTimeTest = ReadyPrinterTest;

TEST_F(SetDateTimeTest, PacesEveryByteAndSupervisesBelowThePcTime) {
  // The 10 matches the ten bytes that follow the two-byte prefix in the SetDateTime row. The empty
  // reply leaves the command unanswered.
  printer.ReplyTo({0x1B, 0xF1}, 10, [](const Bytes&) { return Bytes{}; });
  SetCurrentTime(LocalTimeAt(2013, 5, 7, 14, 3, 59));
  const auto start = PrinterEmulator::Clock::now();
  Choose("SetDateTime");
  // The pause after the last byte is part of the command too.
  EXPECT_GE(PrinterEmulator::Clock::now() - start, std::chrono::milliseconds(120));
  ASSERT_TRUE(printer.WaitForReceived(12));
  EXPECT_EQ(PendingSetDateTime, 1);
  // One tick with the reply still pending adds the timeout line after the two PC-time lines, in
  // place of the finish line.
  Timer2Timer(nullptr);
  EXPECT_THAT(NewLines(), ElementsAre("PC date & time : ", "       2013/05/07  14:03:59", "Timeout Detect : 1 sec"));
}

using MultiplierTest = ReadyPrinterTest;

TEST_F(MultiplierTest, AnEntryThatIsNotANumberSendsNothing) {
  // "12a" fails integer parsing, so an error message box is raised and nothing is sent.
  Form1->Edit12->SetText("12a");
  Choose("Button1");
  EXPECT_THAT(Scripted().messages, ElementsAre("'12a' is not a valid integer value"));
  EXPECT_EQ(PrinterBusy, 0);
  Form1->Edit12->SetText("1");
  Form1->Edit14->SetText("");
  Choose("Button1");
  // Scripted messages accumulate over the test, so the second check lists both the first error and
  // the new one for the empty Edit14.
  EXPECT_THAT(Scripted().messages, ElementsAre("'12a' is not a valid integer value", "'' is not a valid integer value"));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
  EXPECT_THAT(NewLines(), IsEmpty());

  // A later command still completes, which shows the failed entries left the printer free.
  Choose("FullCut2");
  EXPECT_THAT(NewLines(), ElementsAre("Test full cut finished .", ""));
}

using RecordSearchTest = ReadyPrinterTest;

TEST_F(RecordSearchTest, YearsOutsideThePrintersRangeSendNothing) {
  // One range starts a day before 2002 and the other ends a day after 2021. Each range is refused
  // on its own.
  for (const auto& [beginning, ending] : {std::pair{EncodeDate(2001, 12, 31), EncodeDate(2013, 5, 31)},
                                          std::pair{EncodeDate(2013, 5, 1), EncodeDate(2022, 1, 1)}}) {
    linesBefore = Lines().size();
    SearchFrom(beginning, ending);
    Choose("Button4");
    EXPECT_THAT(NewLines(), ElementsAre("Year must be from 2002 to 2021.", ""));
  }
  RunFor(std::chrono::milliseconds(100));
  EXPECT_THAT(printer.ReceivedBytes(), IsEmpty());
  EXPECT_EQ(PrinterBusy, 0);
}

TEST_F(RecordSearchTest, TheTimeOutLineTakesThePlaceOfTheFirstDateLine) {
  // The six matches the six date bytes after the two-byte prefix. The empty reply leaves the
  // search pending until the timer ticks.
  printer.ReplyTo({0x1D, 0xF2}, 6, [](const Bytes&) { return Bytes{}; });
  SearchFrom(EncodeDate(2013, 5, 1), EncodeDate(2013, 5, 31));
  Choose("Button4");
  EXPECT_EQ(PendingRecordSearch, 1);
  Timer2Timer(nullptr);
  // The timeout line takes the first date line's place, while the final-date line and the blank
  // line stay.
  EXPECT_THAT(NewLines(), ElementsAre("Timeout Detect : 1 sec",
                                      "The final date you selected : " + DateToStr(EncodeDate(2013, 5, 31)), ""));
}

}  // namespace
