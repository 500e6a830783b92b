// Download > All Formats through the printer emulator: the ten steps in
// order, each awaited, and what stops the sequence.
#include <gmock/gmock.h>

#include <QEvent>
#include <QMetaObject>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/download_all.h"
#include "console/logo.h"
#include "console/logo_transfer.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"
#include "tests/support/pacing.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using LineList = std::vector<std::string>;

namespace {

const LineList kBegin = {"Download all part begin!!"};
const LineList kStep1 = {"STEP 1 : (Date & Time)", "PC date & time : ", "       2013/05/07  14:03:59",
                         "Set date & time finished .", ""};
const LineList kStep2 = {"STEP 2 : (Erase Record)", "Erase record finished .", ""};
const LineList kStep3 = {"STEP 3 : (Data mutiplier & Decimal)", "Set data mutiplier & floating-point finished .", ""};
const LineList kStep4 = {"STEP 4 : (Printer status)", "Set print status finished .", ""};
const LineList kStep5 = {"STEP 5 : (Coin Format)", "Download coin format finished .", ""};
const LineList kStep6 = {"STEP 6 : (Note Format)", "Download note format finished .", ""};
const LineList kStep7 = {"STEP 7 : (Payout Format)", "Download payout format finished .", ""};
const LineList kStep8 = {"STEP 8 : (Logo1)", "Download logo1 finished .", "", ""};
const LineList kStep9 = {"STEP 9 : (Logo2)", "Download logo2 finished .", "", ""};
const LineList kStep10 = {"STEP 10 : (Logo3)", "Download logo3 finished .", "", ""};
const LineList kFinished = {"Download all part finished!!", ""};

LineList Cat(std::initializer_list<LineList> parts) {
  LineList joined;
  for (const LineList& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Runs `act` at the first repaint of the gauge while the message window's
// last line is `line`: inside that step's handler, whose wait then sees it.
class DuringStep : public QObject {
 public:
  DuringStep(std::string line, std::function<void()> act) : line_(std::move(line)), act_(std::move(act)) {
    Form1->CGauge1->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && act_ && Form1->Memo1->Lines[Form1->Memo1->Lines.Count() - 1] == line_) {
      std::exchange(act_, nullptr)();
    }
    return false;
  }

 private:
  std::string line_;
  std::function<void()> act_;
};

// Work handled when messages are next handled, as the user's clicks are.
void Post(std::function<void()> work) { QMetaObject::invokeMethod(Form1, std::move(work), Qt::QueuedConnection); }
void PostCancel() { Post([] { Form1->BitBtn2->click(); }); }

class DownloadAllTest : public ReadyPrinterTest {
 protected:
  DownloadAllTest() {
    DownloadAllCancelled = 0;
    LogoTransferCancelled = 0;
    for (int slot : {1, 2, 3}) PutLogo(slot);
  }

  // A logo of two rows in the slot.
  void PutLogo(int slot) {
    const std::string path = directory.Path() + "/logo" + std::to_string(slot) + ".bmp";
    WriteBytes(path, BitmapBytes({.height = 2, .black = [](int x, int) { return x < 8; }}));
    LogoSlotOf(slot).path = path;
  }
};

TEST_F(DownloadAllTest, RunsTheTenStepsInOrderEachAfterTheReplyBefore) {
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({kBegin, kStep1, kStep2, kStep3, kStep4, kStep5, kStep6, kStep7,
                                                 kStep8, kStep9, kStep10, kFinished})));
  const PrinterEmulator::Model model = printer.ModelSnapshot();
  EXPECT_EQ(model.formatBlocks.size(), 3u);
  EXPECT_EQ(model.logos.size(), 3u);
  EXPECT_EQ(PrinterBusy, 0);
}

TEST_F(DownloadAllTest, DoesNothingBeforeThePrinterIsFound) {
  PrinterReady = 0;
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), IsEmpty());
  EXPECT_THAT(PortWrites(), IsEmpty());
}

TEST_F(DownloadAllTest, StopsAtOnceWhenThePrinterIsNotOnline) {
  PrinterState = NotOnline;
  DownloadAllCancelled = 1;
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAre("Download all part begin!!", "Can't detect printer, please check it .", ""));
  EXPECT_EQ(DownloadAllCancelled, 0);
  EXPECT_THAT(PortWrites(), IsEmpty());
}

// Another request under way: every step is refused and none waits.
TEST_F(DownloadAllTest, WhileBusyEveryStepIsRefusedAndItStillFinishes) {
  PrinterBusy = 1;
  const auto start = std::chrono::steady_clock::now();
  Choose("ProgameAll1");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "a pause of a second after each step";
  LineList expected = kBegin;
  for (const char* step : {"STEP 1 : (Date & Time)", "STEP 2 : (Erase Record)", "STEP 3 : (Data mutiplier & Decimal)",
                           "STEP 4 : (Printer status)", "STEP 5 : (Coin Format)", "STEP 6 : (Note Format)",
                           "STEP 7 : (Payout Format)", "STEP 8 : (Logo1)", "STEP 9 : (Logo2)", "STEP 10 : (Logo3)"}) {
    expected = Cat({expected, {step, "Printer is busy right now .", ""}});
  }
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({expected, kFinished})));
  EXPECT_THAT(PortWrites(), IsEmpty());
}

// Handled in step 5's wait, the click lets step 5 end with its reply.
TEST_F(DownloadAllTest, CancelDuringAFormatStepStopsAfterIt) {
  DuringStep click("STEP 5 : (Coin Format)", PostCancel);
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({kBegin, kStep1, kStep2, kStep3, kStep4, kStep5,
                                                 {"Data transfer interrupt .", ""}})));
  EXPECT_EQ(printer.ModelSnapshot().formatBlocks.size(), 1u);
}

// The logo transfer stops in its row wait and says so; the sequence adds no
// line of its own.
TEST_F(DownloadAllTest, CancelDuringALogoRowWaitStopsTheTransferAndTheSequence) {
  DuringStep click("STEP 9 : (Logo2)", PostCancel);
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({kBegin, kStep1, kStep2, kStep3, kStep4, kStep5, kStep6, kStep7, kStep8,
                                                 {"STEP 9 : (Logo2)", "Data transfer interrupt .",
                                                  "Please reset printer and try again .", ""}})));
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_EQ(PendingSetLogo2, 0);
  EXPECT_EQ(printer.ModelSnapshot().logos.size(), 2u);
}

// The erase error does not stop it; the multiplier that is no number raises
// its error out of step 3, which sends nothing, and ends the sequence there.
TEST_F(DownloadAllTest, AnErrorAnswerGoesOnAndAConversionErrorEndsItAtStep3) {
  printer.WithModel([](PrinterEmulator::Model& m) { m.eraseFails = true; });
  Form1->Edit13->SetText("x1");
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({kBegin, kStep1,
                                                 {"STEP 2 : (Erase Record)", "Erase record Error .", "",
                                                  "STEP 3 : (Data mutiplier & Decimal)"}})));
  EXPECT_THAT(Scripted().messages, ElementsAre("'x1' is not a valid integer value"));
  const Bytes sent = WrittenBytes(PortWrites());
  EXPECT_EQ(sent.size(), 12u + 2u) << "the clock and the erase commands only";
  EXPECT_EQ(PrinterBusy, 0);
}

// The reply time-out ends a logo step's transfer and leaves the printer not
// online: the sequence stops on it after steps 1 to 9, and after step 10
// it does not look.
struct TimeOutCase {
  const char* name;
  const char* step;
  std::vector<int> emptySlots;  // so that the steps before it pass quickly
  LineList ending;
};

void PrintTo(const TimeOutCase& c, std::ostream* os) { *os << c.name; }

class DownloadAllTimeOutTest : public DownloadAllTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(DownloadAllTimeOutTest, EndsTheStepAndThenTheSequenceAsThePrinterStateSays) {
  const TimeOutCase& c = GetParam();
  for (int slot : c.emptySlots) LogoSlotOf(slot).path = "";
  printer.WithModel([](PrinterEmulator::Model& m) { m.logoFinishes = false; });
  DuringStep timeOut(c.step, [] {
    Post([] {
      for (int tick = 0; tick < 90; ++tick) Timer2Timer(nullptr);
    });
  });
  Choose("ProgameAll1");
  const LineList lines = NewLines();
  ASSERT_GE(lines.size(), c.ending.size());
  EXPECT_THAT(LineList(lines.end() - static_cast<std::ptrdiff_t>(c.ending.size()), lines.end()),
              ElementsAreArray(c.ending));
  EXPECT_EQ(PrinterState, NotOnline);
  EXPECT_EQ(PrinterBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DownloadAllTimeOutTest,
    ::testing::Values(
        TimeOutCase{"Logo1", "STEP 8 : (Logo1)", {},
                    {"STEP 8 : (Logo1)", "Timeout Detect : 90 sec", "Communication Error !!", "",
                     "Can't detect printer, please check it .", ""}},
        TimeOutCase{"Logo3", "STEP 10 : (Logo3)", {1, 2},
                    {"STEP 10 : (Logo3)", "Timeout Detect : 90 sec", "Communication Error !!", "",
                     "Download all part finished!!", ""}}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

// A second start, handled in step 1's wait, does nothing; the click handled
// there too stops the first after step 1.
TEST_F(DownloadAllTest, ASecondStartDuringAWaitDoesNothing) {
  Post([] { Choose("ProgameAll1"); });
  PostCancel();
  Choose("ProgameAll1");
  EXPECT_THAT(NewLines(), ElementsAreArray(Cat({kBegin, kStep1, {"Data transfer interrupt .", ""}})));
}

}  // namespace
