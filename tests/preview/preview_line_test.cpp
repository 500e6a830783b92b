// Where a preview row's text goes and how high a logo row is, worked out
// without drawing.
#include <gmock/gmock.h>

#include <string>

#include "preview/preview_line.h"

namespace {

// One parameterised case: its name becomes the generated test's suffix and what PrintTo shows,
// length is the number of letters given to PlaceLineText, and size is passed through unchanged.
struct TextCase {
  const char* name;
  int length;
  int size;
  PreviewText expected;  // the expected text is the first characters of "ABCD..."
};

// Cycles through A to Z, so Letters(28) ends in "AB" and Letters(0) is empty.
std::string Letters(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// Lets gtest name a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LineTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LineTextTest, IsCentredAndCutAsTheRowShowsIt) {
  const TextCase& c = GetParam();
  EXPECT_EQ(PlaceLineText(Letters(c.length), c.size), c.expected);
}

// At size 3, 24 letters expect the same 16 letters and left as 16 letters do, so the row keeps
// only the first 16. The left may go negative, as with 40 letters at size 1.
INSTANTIATE_TEST_SUITE_P(
    Lefts, LineTextTest,
    ::testing::Values(TextCase{"Empty", 0, 1, {"", 100, 8}},
                      TextCase{"Size1Of24", 24, 1, {Letters(24), 28, 8}},
                      TextCase{"Size2Of24", 24, 2, {Letters(24), 16, 10}},
                      TextCase{"Size2Of5HalfDropped", 5, 2, {Letters(5), 82, 10}},
                      TextCase{"Size3Of6", 6, 3, {Letters(6), 73, 14}},
                      TextCase{"Size3Of15", 15, 3, {Letters(15), 32, 14}},
                      TextCase{"Size3Of16AtTheFixedLeft", 16, 3, {Letters(16), 25, 14}},
                      TextCase{"Size3Of24Cut", 24, 3, {Letters(16), 25, 14}},
                      TextCase{"Size1Of40LeftOfTheRow", 40, 1, {Letters(40), -20, 8}},
                      TextCase{"Size2Of29TowardZero", 29, 2, {Letters(29), -1, 10}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Decimal places 0 to 3 put the point before the last n of four characters; any other count gives
// empty text at the size's usual left.
TEST(PlaceholderTest, StandsForTheDecimalPlacesAtTheLeftOfFourCharacters) {
  EXPECT_EQ(PlacePlaceholder(0, 1), (PreviewText{"XXXX", 88, 8}));
  EXPECT_EQ(PlacePlaceholder(1, 2), (PreviewText{"XX.X", 86, 10}));
  EXPECT_EQ(PlacePlaceholder(2, 1), (PreviewText{"X.XX", 88, 8}));
  EXPECT_EQ(PlacePlaceholder(3, 3), (PreviewText{".XXX", 82, 14}));
  for (int none : {-1, 4, 9}) EXPECT_EQ(PlacePlaceholder(none, 3), (PreviewText{"", 82, 14})) << none;
}

// Option 1 halves with integer division: 101 gives 50 and 1 gives 0.
TEST(LogoRowHeightTest, IsHalfTheLogoAtOptionOneAndAllOfItAtTwo) {
  EXPECT_EQ(LogoRowHeight(120, 1), 60);
  EXPECT_EQ(LogoRowHeight(101, 1), 50);
  EXPECT_EQ(LogoRowHeight(101, 2), 101);
  EXPECT_EQ(LogoRowHeight(1, 1), 0);
}

}  // namespace
