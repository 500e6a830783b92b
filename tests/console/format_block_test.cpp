// The format block's bytes, from plain values.
#include "console/format_block.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives count zero bytes, for the blank text of a record and the block's trailing padding.
Bytes Zeros(std::size_t count) { return Bytes(count, 0x00); }

// Joins the parts in the order given, so an expected block can be written as header, records and
// padding.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Takes each character as one byte, with no terminator, as the text bytes of a record carry it.
Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A conversion of the page as at start: ten empty text lines, size 1 and
// height 1, font code 1.
FormatConversion StartPage() {
  FormatConversion conversion;
  conversion.symbolCode = 0x2A;
  conversion.fontCodes.fill(0x01);
  return conversion;
}

// The 26 bytes of one line record.
Bytes Record(const FormatBlock& block, int line) {
  const auto* start = &block[kFormatHeaderSize + kFormatLineSize * (line - 1)];
  return Bytes(start, start + kFormatLineSize);
}

TEST(FormatBlockTest, ThePageAsAtStart) {
  // Five header bytes: the escape, the command byte, the symbol code and two zero bytes.
  Bytes expected = {0x1B, 0xFD, 0x2A, 0x00, 0x00};
  // Each empty line's record is font code 1, length 0 and 24 zero text bytes.
  for (int line = 0; line < 10; ++line) expected = Cat({expected, {0x01, 0x00}, Zeros(24)});
  // Three zero bytes follow the ten records: 5 + 260 + 3 = 268 bytes in all.
  expected = Cat({expected, Zeros(3)});
  EXPECT_THAT(BuildFormatBlock(0xFD, StartPage()), ElementsAreArray(expected));
}

TEST(FormatBlockTest, FontCodeIsSizePlusThreeForDoubleHeight) {
  // The code is the size for single height and the size plus three for double height, so size 2 at
  // height 2 gives 5.
  for (const auto& [size, height, code] : {std::tuple{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {1, 2, 4}, {2, 2, 5}, {3, 2, 6}}) {
    EXPECT_EQ(FontCode(size, height), code) << size << "," << height;
  }
}

// One line of a page and the record that it gives.
struct LineCase {
  const char* name;
  TicketLine line;
  // Goes into the conversion's font codes for the line. The Logo2, Logo3 and NotUsed rows start
  // their record with 0x05 or 0x01 by height instead, so Logo2DoubleHeight passes 0x06 but expects
  // 0x05.
  std::uint8_t fontCode;
  Bytes record;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const std::string k24 = "ABCDEFGHIJKLMNOPQRSTUVWX";

// The second record byte is the text's length, capped at 24 (0x18), for text and for a line with
// no kind. Other kinds use a kind byte from 0x50 to 0x55, and their 24 text bytes stay zero
// whatever the text.
const LineCase kLines[] = {
    {"TextAtSize2", {"ABC", LineKind::Text, 2, 1}, 0x02, Cat({{0x02, 0x03}, Ascii("ABC"), Zeros(21)})},
    {"TextOf24Characters", {k24, LineKind::Text, 1, 2}, 0x04, Cat({{0x04, 0x18}, Ascii(k24)})},
    // Only the file loader puts a longer text into an edit: the record carries
    // 24 bytes and says so.
    {"TextOf30Characters", {k24 + "123456", LineKind::Text, 1, 1}, 0x01, Cat({{0x01, 0x18}, Ascii(k24)})},
    {"TextOf82Characters", {std::string(82, 'z'), LineKind::Text, 1, 1}, 0x01, Cat({{0x01, 0x18}, Bytes(24, 'z')})},
    {"NoKindGoesOutAsText", {"ABC", std::nullopt, 1, 1}, 0x01, Cat({{0x01, 0x03}, Ascii("ABC"), Zeros(21)})},
    {"Data", {"ignored", LineKind::Data, 3, 2}, 0x06, Cat({{0x06, 0x53}, Zeros(24)})},
    {"Security", {"ignored", LineKind::Security, 3, 2}, 0x06, Cat({{0x06, 0x55}, Zeros(24)})},
    {"Logo1", {"", LineKind::Logo1, 1, 1}, 0x01, Cat({{0x01, 0x50}, Zeros(24)})},
    {"Logo2DoubleHeight", {"ignored", LineKind::Logo2, 3, 2}, 0x06, Cat({{0x05, 0x51}, Zeros(24)})},
    {"Logo2SingleHeight", {"ignored", LineKind::Logo2, 3, 1}, 0x03, Cat({{0x01, 0x51}, Zeros(24)})},
    {"Logo3", {"", LineKind::Logo3, 1, 2}, 0x04, Cat({{0x05, 0x52}, Zeros(24)})},
    {"NotUsedDoubleHeight", {"ignored", LineKind::NotUsed, 2, 2}, 0x05, Cat({{0x05, 0x54}, Zeros(24)})},
    {"NotUsedSingleHeight", {"", LineKind::NotUsed, 2, 1}, 0x02, Cat({{0x01, 0x54}, Zeros(24)})},
};

class FormatLineTest : public ::testing::TestWithParam<LineCase> {};

// The record lands at its line's place and nowhere else.
TEST_P(FormatLineTest, GivesItsRecordAtItsLine) {
  const LineCase& c = GetParam();
  for (int line : {1, 10}) {
    FormatConversion conversion = StartPage();
    conversion.lines[line - 1] = c.line;
    conversion.fontCodes[line - 1] = c.fontCode;
    // Both blocks use the command 0xFF, so any difference can only come from the changed line.
    const FormatBlock block = BuildFormatBlock(0xFF, conversion);
    EXPECT_THAT(Record(block, line), ElementsAreArray(c.record)) << "line " << line;
    FormatBlock others = block;
    const FormatBlock start = BuildFormatBlock(0xFF, StartPage());
    // Puts the start page's record back over the tested one. Equality with the start block then
    // shows that no header, padding or other record byte moved.
    std::copy_n(&start[kFormatHeaderSize + kFormatLineSize * (line - 1)], kFormatLineSize,
                &others[kFormatHeaderSize + kFormatLineSize * (line - 1)]);
    EXPECT_EQ(others, start) << "line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, FormatLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatBlockTest, TheHeaderCarriesTheCommandAndTheSymbol) {
  for (const std::uint8_t command : {0xFD, 0xFE, 0xFF}) {
    // A symbol of 0x00 still goes out as given, and the two bytes after it stay zero whatever the
    // command.
    for (const std::uint8_t symbol : {0x2A, 0x83, 0xE0, 0x00}) {
      FormatConversion conversion = StartPage();
      conversion.symbolCode = symbol;
      const FormatBlock block = BuildFormatBlock(command, conversion);
      EXPECT_THAT(Bytes(block.begin(), block.begin() + 5), ElementsAreArray(Bytes{0x1B, command, symbol, 0x00, 0x00}));
    }
  }
}

}  // namespace
