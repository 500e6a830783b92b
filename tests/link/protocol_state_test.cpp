// The command guards, the reply time-out and the symbol-set fallback.
#include <gmock/gmock.h>

#include "tests/link/link_fixture.h"

using ::testing::ElementsAre;
using LineList = std::vector<std::string>;

namespace {

// Each row sets the three printer flags, asks PassGuards for one set of guards and checks its
// verdict and the lines it logs. A ready of 0 refuses silently before the other guards are looked
// at. When the printer is both not online and busy, only the not-online message is written. A
// guard set without the online guard passes while the printer is not online, and Guards::Ready
// alone passes while busy.
TEST_F(LinkTest, GuardsRefuseInTheirOrder) {
  struct Case {
    const char* name;
    std::int32_t ready;
    OnlineState state;
    std::int32_t busy;
    Guards guards;
    bool passes;
    LineList lines;
  };
  const Case cases[] = {
      {"not ready: silent", 0, Online, 0, Guards::ReadyNotOnlineBusy, false, {}},
      {"not ready, busy: silent", 0, NotOnline, 1, Guards::ReadyBusy, false, {}},
      {"busy", 1, Online, 1, Guards::ReadyBusy, false, {"Printer is busy right now .", ""}},
      {"busy, online", 1, Online, 1, Guards::ReadyNotOnlineBusy, false, {"Printer is busy right now .", ""}},
      {"not online and busy: one message", 1, NotOnline, 1, Guards::ReadyNotOnlineBusy, false,
       {"Can't detect printer, please check it .", ""}},
      {"not online", 1, Initial, 0, Guards::ReadyNotOnlineBusy, false, {"Can't detect printer, please check it .", ""}},
      {"not online, reads still send", 1, NotOnline, 0, Guards::ReadyBusy, true, {}},
      {"ready gate alone while busy", 1, NotOnline, 1, Guards::Ready, true, {}},
      {"all clear", 1, Online, 0, Guards::ReadyNotOnlineBusy, true, {}},
  };
  for (const Case& c : cases) {
    memo.Lines.Clear();
    PrinterReady = c.ready;
    PrinterState = c.state;
    PrinterBusy = c.busy;
    EXPECT_EQ(PassGuards(c.guards), c.passes) << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.name;
    // Across every row PassGuards leaves PrinterBusy as the row set it; the guards only read the
    // flag.
    EXPECT_EQ(PrinterBusy, c.busy) << c.name;
  }
}

TEST_F(LinkTest, BeginReplyWaitStartsTheSupervisionBelowTheLinesSoFar) {
  memo.Lines.Add("a");
  memo.Lines.Add("");
  BeginReplyWait(PendingReadSummaryReport);
  EXPECT_EQ(PrinterBusy, 1);
  EXPECT_EQ(PendingReadSummaryReport, 1);
  // Two lines were already in the memo, so TimeoutLineIndex is 2 and the count will go into the
  // slot just below them.
  EXPECT_EQ(TimeoutLineIndex, 2);
  EXPECT_TRUE(timer2.Enabled());
}

TEST_F(LinkTest, TicksRewriteTheTimeOutLineInPlace) {
  memo.Lines.Add("a");
  BeginReplyWait(PendingReadFirmwareVersion);
  Tick2(1);
  // Each tick writes over the line at TimeoutLineIndex instead of appending, so the memo holds two
  // lines after one tick and still two after the second.
  EXPECT_THAT(Lines(), ElementsAre("a", "Timeout Detect : 1 sec"));
  Tick2(1);
  EXPECT_THAT(Lines(), ElementsAre("a", "Timeout Detect : 2 sec"));
}

TEST_F(LinkTest, TheFirstLineTheSenderAddedAfterItsWaitBeganIsReplaced) {
  BeginReplyWait(PendingRecordSearch);
  memo.Lines.Add("The begining date you selected : 5/1/13");
  memo.Lines.Add("The final date you selected : 5/31/13");
  memo.Lines.Add("");
  Tick2(1);
  // The wait began on an empty memo, so its index is 0. The first date line the sender added sits
  // there and is overwritten by the count, while the later lines stay.
  EXPECT_THAT(Lines(), ElementsAre("Timeout Detect : 1 sec", "The final date you selected : 5/31/13", ""));
}

TEST_F(LinkTest, NothingIsWrittenPastTheEndOfAClearedWindow) {
  for (int i = 0; i < 5; ++i) memo.Lines.Add("line");
  BeginReplyWait(PendingReadFirmwareVersion);
  memo.Lines.Clear();
  Tick2(3);
  // After the clear, the saved index of 5 lies past the end of the memo, and the three ticks add
  // no line there.
  EXPECT_EQ(memo.Lines.Count(), 0);
}

TEST_F(LinkTest, AReplyAfter89TicksIsAccepted) {
  MakeReady();
  BeginReplyWait(PendingPrintCoinTicket);
  Tick2(89);
  Burst({0x01});
  // At 89 ticks the reply is still taken: the count line stays in place and the reply's two lines
  // follow it.
  EXPECT_THAT(Lines(), ElementsAre("Timeout Detect : 89 sec", "Print coin ticket finished .", ""));
  EXPECT_EQ(PrinterState, Online);
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_FALSE(timer2.Enabled());
}

TEST_F(LinkTest, The90thTickGivesUpEveryRequest) {
  MakeReady();
  gauge.SetProgress(70);
  BeginReplyWait(PendingSetCoinFormat);
  PendingReadDateTime = 1;
  LogoRowCount = 3;
  LogoRowIndex = 2;
  // After 89 ticks the request is still pending and the printer busy; the 90th tick gives up.
  Tick2(89);
  EXPECT_EQ(PrinterBusy, 1);
  Tick2(1);
  EXPECT_THAT(Lines(), ElementsAre("Timeout Detect : 90 sec", "Communication Error !!", ""));
  // Every flag in PendingRequestSet is cleared, including PendingReadDateTime, which was raised by
  // hand and not through BeginReplyWait.
  for (std::int32_t* flag : PendingRequestSet) EXPECT_EQ(*flag, 0);
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_EQ(PrinterState, NotOnline);
  // PrinterReady stays 1 while PrinterState falls to NotOnline.
  EXPECT_EQ(PrinterReady, 1);
  EXPECT_EQ(TimeoutSeconds, 0);
  EXPECT_FALSE(timer2.Enabled());
  EXPECT_EQ(gauge.Progress(), 0);
  EXPECT_EQ(LogoRowIndex, 2u) << "no logo was pending";
}

TEST_F(LinkTest, ATimeOutReleasesAWaitingLogoTransfer) {
  MakeReady();
  BeginReplyWait(PendingSetLogo2);
  LogoRowCount = 3;
  LogoRowIndex = 2;
  LogoBlockAck = 0;
  Tick2(90);
  EXPECT_EQ(PendingSetLogo2, 0);
  // With a logo request pending, the give-up moves LogoRowIndex to 13 and sets LogoBlockAck, which
  // releases the waiting transfer.
  EXPECT_EQ(LogoRowIndex, 13u);
  EXPECT_EQ(LogoBlockAck, 1);
}

// A reply ends its request but not the count; the next request counts its
// own 90 seconds from zero.
TEST_F(LinkTest, EveryRequestGetsItsFull90Seconds) {
  MakeReady();
  BeginReplyWait(PendingReadDateTime);
  Tick2(40);
  Burst({'1', '3', '0', '5', '0', '7', '1', '4', '0', '3', '5', '9'});
  ASSERT_EQ(PendingReadDateTime, 0);

  memo.Lines.Clear();
  BeginReplyWait(PendingReadSummaryReport);
  // The reply at 40 ticks ended the first request. The second request's count starts again at
  // zero, so after 89 more ticks it reads 89 rather than 129, and its flag is still raised.
  Tick2(89);
  EXPECT_THAT(Lines(), ElementsAre("Timeout Detect : 89 sec"));
  EXPECT_EQ(PendingReadSummaryReport, 1);
  Tick2(1);
  EXPECT_THAT(Lines(), ElementsAre("Timeout Detect : 90 sec", "Communication Error !!", ""));
}

TEST_F(LinkTest, EveryAcknowledgementRestartsTheCount) {
  MakeReady();
  BeginReplyWait(PendingSetLogo1);
  Tick2(80);
  // 0x42 is the byte 'B', which acknowledges a logo block and zeroes the count at 80 ticks.
  // Another 89 ticks therefore leave the logo request pending.
  Burst({0x42});
  Tick2(89);
  EXPECT_EQ(PendingSetLogo1, 1);
  EXPECT_EQ(Lines().back(), "Timeout Detect : 89 sec");
}

TEST_F(LinkTest, TheSymbolFallbackComesOnTheFourthTick) {
  Tick3(5);
  EXPECT_EQ(PrinterReady, 0) << "no query pending";
  // 0x26 is the online announcement, and it starts the symbol query. Three Timer3 ticks leave the
  // query waiting. The fourth falls back to the basic set: ready, basic picker shown, Timer3 off,
  // and the query state and tick count back at 0.
  Burst({0x26});
  Tick3(3);
  EXPECT_EQ(PrinterReady, 0);
  EXPECT_TRUE(groupBox5.isHidden());
  Tick3(1);
  EXPECT_EQ(PrinterReady, 1);
  EXPECT_EQ(ExtendedSymbolSet, 0);
  EXPECT_TRUE(groupBox4.isHidden());
  EXPECT_FALSE(groupBox5.isHidden());
  EXPECT_TRUE(checkBox4.isEnabled());
  EXPECT_FALSE(timer3.Enabled());
  EXPECT_EQ(SymbolQueryState, 0);
  EXPECT_EQ(SymbolQueryTicks, 0);
}

TEST_F(LinkTest, AnAnswerBeforeTheFourthTickWins) {
  Burst({0x26});
  Tick3(3);
  // The 0x0A answer comes after three ticks and selects the extended set. The two ticks after it
  // do not bring the fallback.
  Burst({0x0A});
  Tick3(2);
  EXPECT_EQ(ExtendedSymbolSet, 1);
  EXPECT_FALSE(groupBox4.isHidden());
  EXPECT_TRUE(groupBox5.isHidden());
}

}  // namespace
