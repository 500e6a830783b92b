// The reply decoder, burst by burst: bytes in, lines and state out.
#include <gmock/gmock.h>

#include "tests/link/link_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using LineList = std::vector<std::string>;

namespace {

// A reply to a pending request.
struct ReplyCase {
  const char* name;
  // The flag this case raises with BeginReplyWait and then checks.
  std::int32_t* pending;
  // One burst, which the decoder takes as a whole.
  Bytes burst;
  // All of the memo's lines after the burst. BeginReplyWait writes no line, so the memo holds
  // nothing before the burst arrives.
  LineList lines;
  bool ends;          // the request ends: flag and busy cleared, Timer2 off
  bool ack = false;   // LogoBlockAck is set
};

// Makes gtest print a case as its name when it reports a failing parameter.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// The lines a status byte of 0 gives: one line per setting, each in its cleared form, and a
// closing blank line.
const LineList kStatusAllClear = {"Won't print coin ticket .",
                               "Won't print note ticket .",
                               "Won't print payout ticket .",
                               "Print date format is YY/MM/DD .",
                               "Won't print symbol on payout-ticket .",
                               "Not Print Record Search.",
                               ""};

LineList StatusWithDateFormat(const char* line) {
  LineList lines = kStatusAllClear;
  lines[3] = line;
  return lines;
}

// Worked decodings. Firmware text runs up to the first zero byte, and bytes 15–16 and 17–18 show
// as hex, 1A2B and C304. Date-time reads twelve digits as YYMMDDhhmmss, so 130507140359 becomes
// 2013/05/07 14:03:59. Multipliers are little-endian 16-bit words, so 0x0F,0x27 gives 9999 and
// 0x2C,0x01 gives 300, and the last byte is the count of decimals. Summary totals are unsigned
// little-endian 32-bit words, so FF FF FF FF gives 4294967295. A record period is year-2000, month
// and day, twice.
const ReplyCase kReplies[] = {
    {"EraseAccepted", &PendingEraseRecord, {0xAA}, {"Erase record finished .", ""}, true},
    {"EraseError", &PendingEraseRecord, {0x55}, {"Erase record Error .", ""}, true},
    {"SetDateTimeAccepted", &PendingSetDateTime, {0xAA}, {"Set date & time finished .", ""}, true},
    {"SetDateTimeError", &PendingSetDateTime, {0x00}, {"Set date & time Error .", ""}, true},
    {"FirmwareVersion",
     &PendingReadFirmwareVersion,
     {'Z', 'R', '4', '0', 'K', ' ', 'V', '2', '.', '0', '7', ' ', 'B', 0, 0, 0x1A, 0x2B, 0xC3, 0x04},
     {"Firmware version :", "     ZR40K V2.07 B", "", "Checksum :", "   1A2B", "   C304"},
     true,
     true},
    // The text stops at the burst's end; the checksums are what earlier
    // bursts left at their places.
    {"FirmwareVersionShortBurst",
     &PendingReadFirmwareVersion,
     {'V', '1'},
     {"Firmware version :", "     V1", "", "Checksum :", "   EFE0", "   E1E2"},
     true},
    {"DateTime",
     &PendingReadDateTime,
     {'1', '3', '0', '5', '0', '7', '1', '4', '0', '3', '5', '9'},
     {"Date & Time :", "     2013/05/07   14:03:59", ""},
     true},
    {"DateTimeReadError", &PendingReadDateTime, {0x00, '3'}, {"Read Error,try again.", ""}, true},
    {"Multipliers",
     &PendingReadMultiplierDecimal,
     {0x0A, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00},
     {"Coin value per pulse :   10", "Note value per pulse :   20", "Payout value per pulse :   1",
      "Data has no floating-point .", ""},
     true},
    {"MultipliersWithDecimals",
     &PendingReadMultiplierDecimal,
     {0x0F, 0x27, 0x2C, 0x01, 0xFF, 0xFF, 0x02},
     {"Coin value per pulse :   9999", "Note value per pulse :   300", "Payout value per pulse :   65535",
      "Data has 2 floating-points .", ""},
     true},
    {"CoinFormatAccepted", &PendingSetCoinFormat, {0xAA}, {"Download coin format finished .", ""}, true},
    {"CoinFormatOtherByteStaysPending", &PendingSetCoinFormat, {0x55}, {}, false},
    {"NoteFormatAccepted", &PendingSetNoteFormat, {0xAA, 0x00}, {"Download note format finished .", ""}, true},
    {"PayoutFormatAccepted", &PendingSetPayoutFormat, {0xAA}, {"Download payout format finished .", ""}, true},
    {"Logo1Finished", &PendingSetLogo1, {0xAB}, {"Download logo1 finished .", "", ""}, true, true},
    {"Logo2Finished", &PendingSetLogo2, {0xAB}, {"Download logo2 finished .", "", ""}, true, true},
    {"Logo3Finished", &PendingSetLogo3, {0xAB}, {"Download logo3 finished .", "", ""}, true, true},
    {"LogoAcceptedByteStaysPending", &PendingSetLogo3, {0xAA}, {}, false},
    {"PrintStatusAllClear", &PendingReadPrintStatus, {0x00}, kStatusAllClear, true},
    {"PrintStatusDdMmYy", &PendingReadPrintStatus, {0x08}, StatusWithDateFormat("Print date format is DD/MM/YY ."),
     true},
    {"PrintStatusMmDdYy", &PendingReadPrintStatus, {0x10}, StatusWithDateFormat("Print date format is MM/DD/YY ."),
     true},
    {"PrintStatusYyDdMm", &PendingReadPrintStatus, {0x18}, StatusWithDateFormat("Print date format is YY/DD/MM ."),
     true},
    {"PrintStatusAllSet",
     &PendingReadPrintStatus,
     {0xFF},
     {"Print coin ticket .", "Print note ticket .", "Print payout ticket .", "Print date format is YY/DD/MM .",
      "Print symbol on payout-ticket .", "Print Record Search.", ""},
     true},
    {"SummaryTotalsUnsigned",
     &PendingReadSummaryReport,
     {0xFF, 0xFF, 0xFF, 0xFF, 0x39, 0x30, 0, 0, 0x00, 0x00, 0x00, 0x80, 0x01, 0, 0, 0},
     {"Total Coin : 4294967295", "Total Note : 12345", "Total Payout : 2147483648", "Total TicketOut : 1", ""},
     true},
    {"RecordSearchNoPaper", &PendingRecordSearch, {0x00}, {"Printer have no paper .", ""}, true},
    {"RecordSearchNoRecord", &PendingRecordSearch, {0x55}, {"No record be found .", ""}, true},
    {"RecordSearchPeriod",
     &PendingRecordSearch,
     {5, 3, 7, 12, 11, 30, 0, 2},
     {"The begining date ZR-40K selected :", "     2005/3/7", "The final date ZR-40K selected :", "     2012/11/30",
      ""},
     true},
    {"RecordSearchPeriodAcrossTheTenthYear",
     &PendingRecordSearch,
     {9, 12, 31, 10, 1, 1, 0, 2},
     {"The begining date ZR-40K selected :", "     2009/12/31", "The final date ZR-40K selected :", "     2010/1/1",
      ""},
     true},
    {"RecordSearchPeriodAtThePrintersFirstAndLastYear",
     &PendingRecordSearch,
     {2, 1, 1, 21, 12, 31, 0, 2},
     {"The begining date ZR-40K selected :", "     2002/1/1", "The final date ZR-40K selected :", "     2021/12/31",
      ""},
     true},
    {"PrintCoinNoPaper", &PendingPrintCoinTicket, {0x00}, {"Printer have no paper or busy .", ""}, true},
    {"PrintCoinFinished", &PendingPrintCoinTicket, {0x01}, {"Print coin ticket finished .", ""}, true},
    {"PrintCoinOtherResult", &PendingPrintCoinTicket, {0x02}, {}, true},
    {"PrintNoteFinished", &PendingPrintNoteTicket, {0x01}, {"Print note ticket finished .", ""}, true},
    {"PrintPayoutFinished", &PendingPrintPayoutTicket, {0x01}, {"Print payout ticket finished .", ""}, true},
    {"PrintDailyFinished", &PendingPrintDailyReport, {0x01}, {"Print daily report finished .", ""}, true},
    {"PrintHistoryFinished", &PendingPrintHistoryReport, {0x01}, {"Print daily history report finished .", ""}, true},
};

class ReplyTest : public LinkTest, public ::testing::WithParamInterface<ReplyCase> {};

// Raises the case's flag, sends its burst, and checks that the lines, the flag, PrinterBusy and
// Timer2 all agree with ends. A byte the decoder does not take for that request leaves all three
// as BeginReplyWait set them.
TEST_P(ReplyTest, WritesItsLinesAndEndsItsRequest) {
  const ReplyCase& c = GetParam();
  MakeReady();
  BeginReplyWait(*c.pending);
  Burst(c.burst);
  EXPECT_THAT(Lines(), ElementsAreArray(c.lines));
  EXPECT_EQ(*c.pending, c.ends ? 0 : 1);
  EXPECT_EQ(PrinterBusy, c.ends ? 0 : 1);
  EXPECT_EQ(timer2.Enabled(), !c.ends);
  // Only cases marked ack set LogoBlockAck. These are the logo-finished byte 0xAB and the 'B' at
  // byte 12 of the full firmware text.
  EXPECT_EQ(LogoBlockAck, c.ack ? 1 : 0);
}

// Each instance takes its case's name, so every name in kReplies must be unique and a valid test
// name.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, AByteBAnywhereAcknowledgesALogoBlockAndRestartsTheCount) {
  MakeReady();
  BeginReplyWait(PendingReadFirmwareVersion);
  Tick2(40);
  Burst({'V', 'B', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04});
  EXPECT_EQ(LogoBlockAck, 1);
  EXPECT_EQ(TimeoutSeconds, 0);
  EXPECT_EQ(Lines()[2], "     VB1");
}

// Only the burst's own bytes count: a B that an earlier, longer burst left
// behind acknowledges nothing.
TEST_F(LinkTest, AByteBBeyondTheBurstIsNoAcknowledgement) {
  MakeReady();
  // This burst leaves 0x42 at byte 3 of the receive buffer. The later three-byte burst overwrites
  // only bytes 0 to 2, and only those bytes are searched for a B. So there is no acknowledgement,
  // the count stays at 5 and the logo request remains pending.
  Burst({0x01, 0x02, 0x03, 0x42});
  LogoBlockAck = 0;
  BeginReplyWait(PendingSetLogo1);
  Tick2(5);
  Burst({0x01, 0x02, 0x03});
  EXPECT_EQ(LogoBlockAck, 0);
  EXPECT_EQ(TimeoutSeconds, 5);
  EXPECT_EQ(PendingSetLogo1, 1);
}

// The decoder tests every pending request against the burst; it does not
// stop at the first one that the burst ends.
TEST_F(LinkTest, OneBurstEndsEveryRequestItAnswers) {
  MakeReady();
  BeginReplyWait(PendingEraseRecord);
  BeginReplyWait(PendingPrintHistoryReport);
  // 0x01 is an error to the erase request, which takes 0xAA as success, and a finish to the
  // history print. The one burst writes both results, the erase result first, and ends both
  // requests.
  Burst({0x01});
  EXPECT_THAT(Lines(), ElementsAre("Erase record Error .", "", "Print daily history report finished .", ""));
  EXPECT_EQ(PendingEraseRecord, 0);
  EXPECT_EQ(PendingPrintHistoryReport, 0);
  EXPECT_EQ(PrinterBusy, 0);
}

TEST_F(LinkTest, ABurstWithNothingPendingWritesNothing) {
  MakeReady();
  // Bytes that would answer several requests write nothing while no flag is raised.
  Burst({0xAA, 0x01, 0x00});
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(PrinterBusy, 0);
}

TEST_F(LinkTest, RecordRenewalShowsItsProgressInPlaceAndHoldsThePrinterBusy) {
  memo.Lines.Add("before");
  // Renewal bursts begin with 0x77, and the second byte picks the step. The 0x11 start writes a
  // heading and the last erase date from bytes 2 to 4, 5, 3 and 12. It then adds a progress line
  // "1", saves that line's index and sets the printer busy.
  Burst({0x77, 0x11, 0x05, 0x03, 0x0C});
  EXPECT_THAT(Lines(), ElementsAre("before", "Renew records now :", "Last erase date : 2005/03/12", "1"));
  EXPECT_EQ(PrinterBusy, 1);
  EXPECT_EQ(ProgressLineIndex, 3);

  // 0x22 overwrites the saved progress line with the date now being written, built from its own
  // bytes 2 to 4.
  Burst({0x77, 0x22, 0x05, 0x03, 0x0D});
  EXPECT_THAT(Lines(), ElementsAre("before", "Renew records now :", "Last erase date : 2005/03/12",
                                   "Now write record : 2005/03/13"));
  Burst({0x77, 0x55, 0x05});
  // The 0x55 step adds no line, so the memo still holds four.
  EXPECT_EQ(memo.Lines.Count(), 4);

  Burst({0x77, 0x33});
  EXPECT_EQ(Lines().back(), "");
  // 0x33 appends the finished line after the progress line, followed by a blank, and clears
  // PrinterBusy.
  EXPECT_EQ(Lines()[4], "Renew records finished .");
  EXPECT_EQ(PrinterBusy, 0);
}

TEST_F(LinkTest, RecordsFullEndsTheRenewal) {
  PrinterBusy = 1;
  // 0x44 reads the last record date from bytes 2 to 4: 0x15, 0x0C and 0x1F give 2021/12/31. It
  // ends with a blank line and clears busy.
  Burst({0x77, 0x44, 0x15, 0x0C, 0x1F});
  EXPECT_THAT(Lines(), ElementsAre("Records full! Last record date : 2021/12/31", ""));
  EXPECT_EQ(PrinterBusy, 0);
}

// A date part of 9 or less gets a 0 in front; from 10 on it shows as it is.
TEST_F(LinkTest, DatePartsShowTwoDigitsAtLeast) {
  struct Case {
    std::uint8_t year, month, day;
    const char* date;
  };
  // Traced: a day of 9 shows as 09, a month of 100 stays 100, and a year byte of 99 gives 2099,
  // since the year is 2000 plus the byte.
  for (const Case& c : {Case{9, 10, 9, "2009/10/09"}, Case{10, 9, 10, "2010/09/10"}, Case{0, 1, 0, "2000/01/00"},
                        Case{99, 100, 255, "2099/100/255"}}) {
    memo.Lines.Clear();
    Burst({0x77, 0x44, c.year, c.month, c.day});
    EXPECT_THAT(Lines(), ElementsAre(std::string("Records full! Last record date : ") + c.date, "")) << c.date;
  }
}

TEST_F(LinkTest, RenewProgressWithoutAStartRewritesLineZero) {
  memo.Lines.Add("first");
  memo.Lines.Add("second");
  Burst({0x77, 0x22, 0x0A, 0x01, 0x02});
  EXPECT_THAT(Lines(), ElementsAre("Now write record : 2010/01/02", "second"));
}

TEST_F(LinkTest, TheAnnouncementCountsInByteZeroOrOneOnly) {
  struct Case {
    Bytes burst;
    bool online;
  };
  // 0x26 counts only at byte 0 or 1; at byte 2 nothing changes. When the announcement is taken, it
  // logs the online line, sets Online, starts the query in state 1 with Timer3 on, and turns
  // Timer2 off.
  for (const Case& c : {Case{{0x26}, true}, Case{{0x00, 0x26}, true}, Case{{0x01, 0x02, 0x26}, false}}) {
    ResetLinkState();
    memo.Lines.Clear();
    timer2.SetEnabled(true);
    timer3.SetEnabled(false);
    Burst(c.burst);
    EXPECT_EQ(PrinterState == Online, c.online);
    EXPECT_EQ(Lines(), c.online ? LineList{"ZR-40K is online ."} : LineList{});
    EXPECT_EQ(SymbolQueryState, c.online ? 1 : 0);
    EXPECT_EQ(timer2.Enabled(), !c.online) << "the announcement stops the reply time-out";
    EXPECT_EQ(timer3.Enabled(), c.online);
  }
}

TEST_F(LinkTest, TheAnnouncementIsIgnoredWhileOnlineAndRecognisedAgainAfterATimeOut) {
  Burst({0x26});
  Burst({0x0A});
  ASSERT_EQ(PrinterReady, 1);
  // While ready and online, a second 0x26 adds no line and starts no query.
  Burst({0x26});
  EXPECT_THAT(Lines(), ElementsAre("ZR-40K is online ."));
  EXPECT_EQ(SymbolQueryState, 0);

  BeginReplyWait(PendingReadDateTime);
  Tick2(90);
  ASSERT_EQ(PrinterState, NotOnline);
  Burst({0x26});
  EXPECT_EQ(PrinterState, Online);
  // After the time-out the announcement is taken again, and this time the query state is 2.
  EXPECT_EQ(SymbolQueryState, 2);
  EXPECT_EQ(Lines().back(), "ZR-40K is online .");
  Burst({0x12});
  EXPECT_TRUE(groupBox4.isHidden());
  EXPECT_FALSE(groupBox5.isHidden());
  // ExtendedPickerShown keeps the 1 set by the first detection's 0x0A answer; the basic answer
  // 0x12 does not clear it.
  EXPECT_EQ(ExtendedPickerShown, 1);
}

// The ticks of the first query, answered after two of them, do not count
// towards the fallback of the second.
TEST_F(LinkTest, ASecondDetectionWaitsItsFullFourTicks) {
  Burst({0x26});
  Tick3(2);
  Burst({0x0A});
  BeginReplyWait(PendingReadDateTime);
  Tick2(90);
  ASSERT_EQ(PrinterState, NotOnline);

  Burst({0x26});
  // The first query's two ticks were not carried over. Three ticks into the second query, the
  // extended picker from the first answer is still shown, and the fallback comes only with the
  // fourth tick.
  Tick3(3);
  EXPECT_EQ(SymbolQueryState, 2);
  EXPECT_FALSE(groupBox4.isHidden());
  Tick3(1);
  EXPECT_EQ(SymbolQueryState, 0);
  EXPECT_TRUE(groupBox4.isHidden());
  EXPECT_FALSE(groupBox5.isHidden());
}

TEST_F(LinkTest, TheSymbolAnswerChoosesThePicker) {
  struct Case {
    Bytes earlier;  // a burst before the query, which leaves its bytes behind
    Bytes answer;
    bool extended;
  };
  // A 0x0A anywhere in buffer bytes 0 to 5 selects the extended set, even one that an earlier
  // burst left there. The third row answers 0x01, but byte 5 still holds 0x0A. The fourth row's
  // own answer carries 0x0A at byte 5.
  const Case cases[] = {
      {{}, {0x0A}, true},
      {{}, {0x01}, false},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x0A}, {0x01}, true},
      {{}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x0A}, true},
  };
  for (const Case& c : cases) {
    ResetLinkState();
    groupBox4.hide();
    groupBox5.hide();
    if (!c.earlier.empty()) Burst(c.earlier);
    Burst({0x26});
    Burst(c.answer);
    EXPECT_EQ(ExtendedSymbolSet, c.extended ? 1 : 0);
    EXPECT_EQ(ExtendedPickerShown, c.extended ? 1 : 0);
    EXPECT_EQ(groupBox4.isHidden(), !c.extended);
    EXPECT_EQ(groupBox5.isHidden(), c.extended);
    EXPECT_TRUE(checkBox4.isEnabled());
    EXPECT_EQ(PrinterReady, 1);
    EXPECT_FALSE(timer3.Enabled());
    EXPECT_EQ(SymbolQueryState, 0);
  }
}

}  // namespace
