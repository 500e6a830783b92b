// Download > Coin/Note/Payout Ticket Format: the block the designer's controls
// give, and its download through the printer emulator.
#include <gmock/gmock.h>

#include <QEvent>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/format_download.h"
#include "console/ticket_design.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/pacing.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

Bytes Record(const FormatBlock& block, int line) {
  const auto* start = &block[kFormatHeaderSize + kFormatLineSize * (line - 1)];
  return Bytes(start, start + kFormatLineSize);
}

// The first kFormatHeaderSize bytes: the escape, command and symbol, then two zeros.
Bytes Header(const FormatBlock& block) { return Bytes(block.begin(), block.begin() + kFormatHeaderSize); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// What a user sets on a page, and the line record it gives.
struct PageCase {
  const char* name;
  TicketKind page;
  int row;
  // Acts on the controls of the page's line numbered row. The lambda only sets the controls; the
  // test converts the page afterwards.
  std::function<void(const DesignerLine&)> set;
  Bytes record;
};

std::ostream& operator<<(std::ostream& out, const PageCase& row) { return out << row.name; }

const std::string k24 = "ABCDEFGHIJKLMNOPQRSTUVWX";

// Built once on first call, so the reference handed to ValuesIn stays valid while the test suite
// runs.
const std::vector<PageCase>& PageCases() {
  static const std::vector<PageCase> cases = {
      {"TextAtSize2", TicketKind::Coin, 3,
       [](const DesignerLine& l) {
         l.text->SetText("ABC");
         // Size item 1 gives font byte 0x02, and the text gives length 3 followed by its bytes.
         l.size->SetItemIndex(1);
       },
       Cat({{0x02, 0x03, 'A', 'B', 'C'}, Bytes(21, 0x00)})},
      {"TwentyFourCharactersOnPayoutLine10", TicketKind::Payout, 10,
       [](const DesignerLine& l) { l.text->SetText(k24); }, Cat({{0x01, 0x18}, Bytes(k24.begin(), k24.end())})},
      {"DataAtSize3DoubleHeight", TicketKind::Note, 1,
       [](const DesignerLine& l) {
         l.kind->SetItemIndex(4);
         l.size->SetItemIndex(2);
         // Kind item 4 with size item 2 and height item 1 gives 0x06 0x53 and no text bytes.
         l.height->SetItemIndex(1);
       },
       Cat({{0x06, 0x53}, Bytes(24, 0x00)})},
      {"SecurityKeepsItsText", TicketKind::Note, 2,
       [](const DesignerLine& l) {
         l.text->SetText("hidden");
         // Kind item 6 gives 0x55. The text "hidden" is dropped and the font byte stays 0x01.
         l.kind->SetItemIndex(6);
       },
       Cat({{0x01, 0x55}, Bytes(24, 0x00)})},
      {"Logo2DoubleHeightWhateverItsSize", TicketKind::Coin, 1,
       [](const DesignerLine& l) {
         l.size->SetItemIndex(2);
         l.height->SetItemIndex(1);
         // Size and height are set before kind item 2, yet the record starts with 0x05 rather than
         // the 0x06 they would give a text line.
         l.kind->SetItemIndex(2);
       },
       Cat({{0x05, 0x51}, Bytes(24, 0x00)})},
      {"NotUsedByItsDisabledHeight", TicketKind::Payout, 5,
       [](const DesignerLine& l) {
         l.height->SetItemIndex(1);
         // Double height is chosen before kind item 5, and the record still starts with 0x05.
         l.kind->SetItemIndex(5);
       },
       Cat({{0x05, 0x54}, Bytes(24, 0x00)})},
      {"KindGroupWithNoItemIsText", TicketKind::Coin, 7,
       [](const DesignerLine& l) {
         l.text->SetText("T");
         l.kind->SetItemIndex(3);
         // Clearing the group after choosing item 3 leaves it with no item. The line then goes out
         // as text of length 1.
         l.kind->SetItemIndex(-1);
       },
       Cat({{0x01, 0x01, 'T'}, Bytes(23, 0x00)})},
      // Only the ticket-format file puts a group without an item there.
      {"SizeAndHeightWithNoItemCountAsTheFirst", TicketKind::Coin, 8,
       [](const DesignerLine& l) {
         l.size->SetItemIndex(-1);
         // With no item, size and height give font byte 0x01, as their first items do.
         l.height->SetItemIndex(-1);
       },
       Cat({{0x01, 0x00}, Bytes(24, 0x00)})},
      {"LoadedTextOf30Characters", TicketKind::Note, 9,
       [](const DesignerLine& l) { l.text->SetText(k24 + "123456"); },
       Cat({{0x01, 0x18}, Bytes(k24.begin(), k24.end())})},
      {"LoadedTextOf82Characters", TicketKind::Note, 10,
       [](const DesignerLine& l) { l.text->SetText(std::string(82, 'S')); }, Cat({{0x01, 0x18}, Bytes(24, 'S')})},
  };
  return cases;
}

class PageConversionTest : public PrintTest, public ::testing::WithParamInterface<PageCase> {};

// The line takes its record; the other lines stay as at start.
TEST_P(PageConversionTest, GivesTheRecordOfWhatTheControlsHold) {
  const PageCase& c = GetParam();
  const FormatBlock atStart = ConvertDesignerPage(c.page);
  // Rows are counted from 1, so the row's controls are at row − 1 on the page.
  c.set(DesignerPage(c.page)[c.row - 1]);
  const FormatBlock block = ConvertDesignerPage(c.page);
  for (int row = 1; row <= 10; ++row) {
    EXPECT_THAT(Record(block, row), ElementsAreArray(row == c.row ? c.record : Record(atStart, row))) << "row " << row;
  }
  // Line edits never change the header.
  EXPECT_EQ(Header(block), Header(atStart));
}

INSTANTIATE_TEST_SUITE_P(Lines, PageConversionTest, ::testing::ValuesIn(PageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using FormatConversionTest = PrintTest;

TEST_F(FormatConversionTest, ThePageAsAtStart) {
  Bytes expected = {0x1B, 0xFE, 0x2A, 0x00, 0x00};
  for (int line = 0; line < 10; ++line) expected = Cat({expected, {0x01, 0x00}, Bytes(24, 0x00)});
  expected = Cat({expected, Bytes(3, 0x00)});
  EXPECT_THAT(ConvertDesignerPage(TicketKind::Note), ElementsAreArray(expected));
  // Byte 1 is the command: 0xFD for coin, 0xFE for note, 0xFF for payout.
  EXPECT_EQ(ConvertDesignerPage(TicketKind::Coin)[1], 0xFD);
  EXPECT_EQ(ConvertDesignerPage(TicketKind::Payout)[1], 0xFF);
}

// Only the live picker counts: the 20-symbol one while the printer has the
// extended set.
TEST_F(FormatConversionTest, TheSymbolByteComesFromTheLivePicker) {
  struct Case {
    int extended;
    int extendedItem;
    int standardItem;
    std::uint8_t symbol;
  };
  for (const Case& c : {Case{0, 19, 17, 0x2B}, Case{1, 17, 3, 0x83}, Case{1, 19, 3, 0xE0}, Case{1, 18, 0, 0x2B},
                        Case{0, 19, 3, 0x3D}, Case{1, 0, 16, 0x2A}, Case{1, -1, 3, 0x00}, Case{0, 5, -1, 0x00}}) {
    ExtendedSymbolSet = c.extended;
    Form1->RadioGroup91->SetItemIndex(c.extendedItem);
    Form1->RadioGroup92->SetItemIndex(c.standardItem);
    EXPECT_EQ(ConvertDesignerPage(TicketKind::Coin)[2], c.symbol)
        << c.extended << " " << c.extendedItem << " " << c.standardItem;
  }
}

TEST_F(FormatConversionTest, EverySymbolOfBothPickers) {
  const Bytes extended = {0x2A, 0x2F, 0x24, 0x3D, 0x25, 0x22, 0x23, 0x3B, 0x40, 0x3F,
                          0x21, 0x3E, 0x7E, 0x3C, 0x5E, 0x3A, 0x2D, 0x83, 0x2B, 0xE0};
  // The standard picker shares the extended set's first 17 symbols. Its 18th item gives 0x2B, the
  // same byte as extended item 18.
  const Bytes standard(extended.begin(), extended.begin() + 17);
  for (const auto& [live, picker, symbols] : {std::tuple{1, Form1->RadioGroup91, extended},
                                              std::tuple{0, Form1->RadioGroup92, Cat({standard, {0x2B}})}}) {
    ExtendedSymbolSet = live;
    Bytes sent;
    // Steps through every item of the live picker, reading header byte 2 of the payout block.
    for (int item = 0; item < picker->Count(); ++item) {
      picker->SetItemIndex(item);
      sent.push_back(ConvertDesignerPage(TicketKind::Payout)[2]);
    }
    EXPECT_THAT(sent, ElementsAreArray(symbols));
  }
}

TEST_F(FormatConversionTest, TheBlockIs268BytesForEveryDesign) {
  // Every coin line set to kind item 5 and every note line given 40 characters: neither changes
  // the block's size.
  for (const DesignerLine& line : DesignerPage(TicketKind::Coin)) line.kind->SetItemIndex(5);
  for (const DesignerLine& line : DesignerPage(TicketKind::Note)) line.text->SetText(std::string(40, 'n'));
  for (const TicketKind page : {TicketKind::Coin, TicketKind::Note}) {
    const FormatBlock block = ConvertDesignerPage(page);
    // 268 = 5 header bytes + 10 records of 26 + 3 trailing zero bytes.
    EXPECT_EQ(block.size(), 268u);
    EXPECT_THAT(Bytes(block.end() - 3, block.end()), ElementsAre(0x00, 0x00, 0x00));
  }
}

// Records the gauge's value each time it repaints, with the number of bytes
// written to the port by then.
class GaugeRecorder : public QObject {
 public:
  explicit GaugeRecorder(TCGauge& gauge) : gauge_(gauge) { gauge.installEventFilter(this); }
  std::vector<std::pair<std::size_t, int>> shown;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // A value is recorded only when it differs from the last one, so repeated repaints at the same
    // percentage add nothing.
    if (event->type() == QEvent::Paint && (shown.empty() || shown.back().second != gauge_.PercentDone())) {
      shown.emplace_back(PortWrites().size(), gauge_.PercentDone());
    }
    // Returning false lets the paint go on to the gauge.
    return false;
  }

 private:
  TCGauge& gauge_;
};

using FormatDownloadTest = ReadyPrinterTest;

TEST_F(FormatDownloadTest, SendsThePageByteByByteWithTheGaugeAndEndsOnTheAnswer) {
  Form1->Edit2->SetText("ABC");
  Form1->RadioGroup24->SetItemIndex(1);
  const FormatBlock expected = ConvertDesignerPage(TicketKind::Coin);
  // The gauge starts at 55, so the 0 recorded at 5 writes shows that the download set it.
  Form1->CGauge1->SetProgress(55);
  GaugeRecorder gauge(*Form1->CGauge1);

  Choose("SetCoin");
  const auto returned = std::chrono::steady_clock::now();

  const std::vector<PortWrite> writes = PortWrites();
  // One port write per byte of the 268-byte block.
  ASSERT_EQ(writes.size(), 268u);
  EXPECT_THAT(WrittenBytes(writes), ElementsAreArray(expected));
  // Every byte, the last one too, is followed by at least 10 ms before the next write or the
  // return.
  EXPECT_TRUE(PacedAtLeast(writes, 10ms));
  EXPECT_GE(returned - writes.back().at, 10ms) << "the last byte has its pause too";
  // The header goes out under the gauge's old value; each line under its own.
  std::vector<std::pair<std::size_t, int>> steps;
  // The gauge reads 10 × n once the header and n records are out: 0 at 5 bytes, 10 at 31, up to 90
  // at 239.
  for (int n = 0; n < 10; ++n) steps.emplace_back(5 + 26 * n, 10 * n);
  // The 3 trailing bytes go out under 90. The gauge shows 100 only after byte 268.
  steps.emplace_back(268, 100);
  EXPECT_THAT(gauge.shown, ElementsAreArray(steps));
  // Choose returns before the answer: the request is still pending, the printer busy and the reply
  // time-out running.
  EXPECT_EQ(PendingSetCoinFormat, 1);
  EXPECT_EQ(PrinterBusy, 1);
  EXPECT_TRUE(Form1->Timer2->Enabled());

  ASSERT_TRUE(AwaitEnd(2));
  EXPECT_THAT(NewLines(), ElementsAre("Download coin format finished .", ""));
  EXPECT_EQ(PendingSetCoinFormat, 0);
  EXPECT_FALSE(Form1->Timer2->Enabled());
  EXPECT_EQ(Form1->CGauge1->Progress(), 100);
  // The emulator stored exactly the block that ConvertDesignerPage gave for the same controls.
  EXPECT_THAT(printer.ModelSnapshot().formatBlocks, ElementsAre(Bytes(expected.begin(), expected.end())));
}

TEST_F(FormatDownloadTest, AnotherAnswerLeavesTheDownloadPending) {
  printer.WithModel([](PrinterEmulator::Model& m) { m.formatAnswer = 0x55; });
  Choose("SetPayout");
  // Waits until the 0x55 answer has reached the program's receive buffer, so the checks below see
  // what the answer did.
  ASSERT_TRUE(RunUntil([] { return ReceiveBuffer[0] == 0x55; }));
  EXPECT_THAT(NewLines(), IsEmpty());
  EXPECT_EQ(PendingSetPayoutFormat, 1);
  EXPECT_EQ(PrinterBusy, 1);
  EXPECT_TRUE(Form1->Timer2->Enabled());
  Choose("ReadFirmwareVersion");
  // While the download stays pending, any other request is refused as busy.
  EXPECT_THAT(NewLines(), ElementsAre("Printer is busy right now .", ""));
}

TEST_F(FormatDownloadTest, RefusedWhileNotOnlineOrBusy) {
  struct Case {
    OnlineState state;
    std::int32_t busy;
    const char* line;
  };
  // Not online is checked before busy: {NotOnline, 1} gets the detect line, not the busy line.
  for (const Case& c : {Case{NotOnline, 1, "Can't detect printer, please check it ."},
                        Case{NotOnline, 0, "Can't detect printer, please check it ."},
                        Case{Online, 1, "Printer is busy right now ."}}) {
    PrinterState = c.state;
    PrinterBusy = c.busy;
    // Resets the start of NewLines, so each round sees only its own output.
    linesBefore = Lines().size();
    Choose("SetNote");
    EXPECT_THAT(NewLines(), ElementsAre(c.line, ""));
    // A refused request leaves the busy flag as it found it.
    EXPECT_EQ(PrinterBusy, c.busy);
  }
  // Before the printer is found, the command writes nothing, prints nothing and sets no pending
  // flag, even when online and not busy.
  PrinterReady = 0;
  PrinterState = Online;
  PrinterBusy = 0;
  linesBefore = Lines().size();
  Choose("SetNote");
  EXPECT_THAT(NewLines(), IsEmpty());
  EXPECT_THAT(PortWrites(), IsEmpty());
  EXPECT_EQ(PendingSetNoteFormat, 0);
}

}  // namespace
