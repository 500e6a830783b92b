// Download > Logo 1/2/3 through the printer emulator: the header, the rows top
// first with dark dots as 1 bits, each awaited, the gauge, "Cancel" and the
// reply time-out.
#include <gmock/gmock.h>

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/logo.h"
#include "console/logo_transfer.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"
#include "tests/support/pacing.h"
#include "tests/support/unwritten_fifo.h"

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

using Picture = std::function<bool(int x, int y)>;

// Each row y has its first 4 * (y + 1) dots black.
const Picture kSteps = [](int x, int y) { return x < 4 * (y + 1); };

// The rows as the printer takes them: top first, a 1 bit for each black dot.
Bytes RowsOf(const Picture& picture, int rows) {
  Bytes bytes(48 * static_cast<std::size_t>(rows), 0x00);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < 384; ++x) {
      if (picture(x, y)) bytes[48 * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The gauge before each row byte k: k * 100 / all + 1; a value is painted when
// it changes, with the header's four bytes written before the first.
std::vector<std::pair<std::size_t, int>> GaugeSteps(std::size_t rows) {
  std::vector<std::pair<std::size_t, int>> steps;
  const std::size_t all = 48 * rows;
  for (std::size_t k = 0; k < all; ++k) {
    const int value = static_cast<int>(k * 100 / all + 1);
    if (steps.empty() || steps.back().second != value) steps.emplace_back(4 + k, value);
  }
  return steps;
}

// Runs `act` on the main thread at the gauge's first repaint to a value of
// `at` or more: while a transfer sends a row, whose waits then see it.
class AtGauge : public QObject {
 public:
  AtGauge(int at, std::function<void()> act) : at_(at), act_(std::move(act)) {
    Form1->CGauge1->installEventFilter(this);
  }
  std::vector<std::pair<std::size_t, int>> shown;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const int value = Form1->CGauge1->PercentDone();
    if (shown.empty() || shown.back().second != value) shown.emplace_back(PortWrites().size(), value);
    if (act_ && value >= at_) std::exchange(act_, nullptr)();
    return false;
  }

 private:
  int at_;
  std::function<void()> act_;
};

// "Cancel" as the user clicks it, handled when messages are next handled.
void PostCancelClick() { QMetaObject::invokeMethod(Form1->BitBtn2, [] { Form1->BitBtn2->click(); }, Qt::QueuedConnection); }

class LogoTransferTest : public ReadyPrinterTest {
 protected:
  LogoTransferTest() {
    LogoTransferCancelled = 0;
    Form1->CGauge1->SetProgress(0);
  }

  // Puts a logo file into the slot, as the page's picker does once it passed.
  std::string PutLogo(int slot, const BitmapSpec& bitmap, const char* name = "logo.bmp") {
    const std::string path = directory.Path() + "/" + name;
    WriteBytes(path, BitmapBytes(bitmap));
    LogoSlotOf(slot).path = path;
    return path;
  }
};

TEST_F(LogoTransferTest, SendsTheHeaderThenTheRowsTopFirstEachAwaited) {
  // The usual palette: black at entry 0, so the file holds 0 bits for black
  // dots; a stored 0x0F goes out as 0xF0.
  PutLogo(1, {.height = 2, .black = kSteps, .palette = PaletteOrder::BlackFirst});
  AtGauge gauge(1000, nullptr);
  Choose("SetLogo1");

  const std::vector<PortWrite> writes = PortWrites();
  const Bytes rows = RowsOf(kSteps, 2);
  ASSERT_EQ(rows[0], 0xF0);
  EXPECT_THAT(WrittenBytes(writes), ElementsAreArray(Cat({{0x1D, 0xF4, 0x60, 0x00}, rows})));
  EXPECT_TRUE(PacedAtLeast(writes, 10ms));
  EXPECT_THAT(gauge.shown, ElementsAreArray(GaugeSteps(2)));
  EXPECT_EQ(gauge.shown.back().second, 99);

  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Download logo1 finished .", "", ""));
  EXPECT_EQ(PendingSetLogo1, 0);
  EXPECT_FALSE(Form1->Timer2->Enabled());
  EXPECT_THAT(printer.ModelSnapshot().logos, ElementsAre(WrittenBytes(writes)));
}

// As the picture shows it, whatever the file's layout: pixels behind a
// larger information header, white at palette entry 0.
TEST_F(LogoTransferTest, ALargerHeaderAndAnotherPaletteGoOutAsThePictureShows) {
  PutLogo(3, {.height = 3, .black = kSteps, .infoHeaderSize = 108, .palette = PaletteOrder::WhiteFirst});
  AtGauge gauge(1000, nullptr);
  Choose("SetLogo3");
  EXPECT_THAT(WrittenBytes(PortWrites()), ElementsAreArray(Cat({{0x1D, 0xFA, 0x90, 0x00}, RowsOf(kSteps, 3)})));
  EXPECT_EQ(gauge.shown.back().second, 100);
  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Download logo3 finished .", "", ""));
}

// A file cut short after it was chosen: the header still says what follows,
// and the rows it no longer holds go out unprinted.
TEST_F(LogoTransferTest, AFileCutShortAfterItWasChosenSendsItsMissingDotsBlank) {
  const std::string path = PutLogo(2, {.height = 2, .black = [](int, int) { return true; },
                                      .palette = PaletteOrder::BlackFirst});
  std::filesystem::resize_file(path, 62 + 48 + 10);
  Choose("SetLogo2");
  const Bytes sent = WrittenBytes(PortWrites());
  ASSERT_EQ(sent.size(), 4u + 96);
  EXPECT_THAT(Bytes(sent.begin(), sent.begin() + 4), ElementsAre(0x1D, 0xF8, 0x60, 0x00));
  // Stored bottom row first: the bottom row's 48 bytes are there, of the top
  // row only 10.
  EXPECT_THAT(Bytes(sent.begin() + 4, sent.begin() + 14), Each(0xFF));
  EXPECT_THAT(Bytes(sent.begin() + 14, sent.begin() + 52), Each(0x00));
  EXPECT_THAT(Bytes(sent.begin() + 52, sent.end()), Each(0xFF));
  ASSERT_TRUE(AwaitEnd(3));
}

TEST_F(LogoTransferTest, ALogoOfNoRowsSendsOnlyItsHeader) {
  PutLogo(1, {.height = 0});
  Form1->CGauge1->SetProgress(30);
  Choose("SetLogo1");
  EXPECT_THAT(WrittenBytes(PortWrites()), ElementsAre(0x1D, 0xF4, 0x00, 0x00));
  EXPECT_EQ(Form1->CGauge1->Progress(), 30);
  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Download logo1 finished .", "", ""));
}

TEST_F(LogoTransferTest, CancelDuringARowWaitStopsAtOnce) {
  PutLogo(2, {.height = 3, .black = kSteps});
  // Clicked while the second row goes out, so that its wait sees it.
  AtGauge click(34, PostCancelClick);
  Choose("SetLogo2");
  EXPECT_EQ(WrittenBytes(PortWrites()).size(), 4u + 96);
  EXPECT_THAT(NewLines(), ElementsAre("Data transfer interrupt .", "Please reset printer and try again .", ""));
  EXPECT_EQ(PendingSetLogo2, 0);
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_EQ(LogoTransferCancelled, 0);
  EXPECT_EQ(Form1->CGauge1->Progress(), 0);
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

// A click while no row is awaited stays until a row wait sees it.
TEST_F(LogoTransferTest, CancelPressedBeforeStopsAtTheFirstRowWait) {
  PutLogo(1, {.height = 3, .black = kSteps});
  Form1->BitBtn2->click();
  Choose("SetLogo1");
  EXPECT_EQ(WrittenBytes(PortWrites()).size(), 4u + 48);
  EXPECT_THAT(NewLines(), ElementsAre("Data transfer interrupt .", "Please reset printer and try again .", ""));
  EXPECT_EQ(LogoTransferCancelled, 0);
}

// The header wait does not look at "Cancel": only the time-out ends it, and
// the click stays for the next row wait.
TEST_F(LogoTransferTest, TheReplyTimeOutInTheHeaderWaitSendsNoRow) {
  printer.WithModel([](PrinterEmulator::Model& m) { m.logoAcknowledges = false; });
  PutLogo(1, {.height = 2, .black = kSteps});
  Form1->BitBtn2->click();
  // Ninety ticks, handled in the header wait.
  QTimer::singleShot(0, [] {
    for (int tick = 0; tick < 90; ++tick) Timer2Timer(nullptr);
  });
  Choose("SetLogo1");
  EXPECT_EQ(WrittenBytes(PortWrites()).size(), 4u);
  EXPECT_THAT(NewLines(), ElementsAre("Timeout Detect : 90 sec", "Communication Error !!", ""));
  EXPECT_EQ(PendingSetLogo1, 0);
  EXPECT_EQ(PrinterState, NotOnline);
  EXPECT_EQ(LogoTransferCancelled, 1);
}

// A slot's file that is gone, or in whose place a folder or a FIFO now
// stands, sends nothing: the printer keeps the logo it has.
TEST_F(LogoTransferTest, AnEmptySlotOrNoFileInItsPlaceIsAnOpenError) {
  const std::string folder = directory.Path() + "/folder.bmp";
  const UnwrittenFifo fifo(directory.Path() + "/fifo.bmp");
  std::filesystem::create_directory(folder);
  for (const std::string& path : {std::string(), directory.Path() + "/gone.bmp", folder, fifo.Path()}) {
    SCOPED_TRACE(path);
    Scripted().messages.clear();
    LogoSlotOf(2).path = path;
    Choose("SetLogo2");
    EXPECT_THAT(Scripted().messages, ElementsAre("Open file error !"));
    EXPECT_EQ(LogoSlotOf(2).path, path);
    EXPECT_EQ(PrinterBusy, 0);
    EXPECT_EQ(PendingSetLogo2, 0);
  }
  EXPECT_FALSE(fifo.ReaderWaited()) << "the transfer waited for a writer";
  RunFor(100ms);
  EXPECT_THAT(PortWrites(), IsEmpty());
  EXPECT_THAT(NewLines(), IsEmpty());
}

}  // namespace
