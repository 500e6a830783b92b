// The parameter commands' byte layouts, from plain values.
#include "console/command_bytes.h"

#include "tests/support/local_time.h"

#include <gmock/gmock.h>

#include <string_view>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

// ESC 0xF1 and the digits as ASCII.
std::vector<int> SetDateTimeBytes(std::string_view digits) {
  // Builds the expected bytes from the digits as a string, so that '1' becomes 0x31.
  std::vector<int> bytes{0x1B, 0xF1};
  bytes.insert(bytes.end(), digits.begin(), digits.end());
  return bytes;
}

// BrokenDownTime(2013, 5, 7, 14, 3, 59) gives the digits 1305071403: the year's last two digits,
// then month, day, hour and minute, two ASCII digits each, with the 59 seconds dropped.
TEST(DateTimeCommandTest, SendsTwoDigitFieldsWithoutTheSeconds) {
  EXPECT_THAT(DateTimeCommand(BrokenDownTime(2013, 5, 7, 14, 3, 59)),
              ElementsAreArray({0x1B, 0xF1, 0x31, 0x33, 0x30, 0x35, 0x30, 0x37, 0x31, 0x34, 0x30, 0x33}));
  // Single-digit fields are padded with a leading 0.
  EXPECT_THAT(DateTimeCommand(BrokenDownTime(2002, 1, 1, 0, 0, 0)), ElementsAreArray(SetDateTimeBytes("0201010000")));
  EXPECT_THAT(DateTimeCommand(BrokenDownTime(2021, 12, 31, 23, 59, 59)),
              ElementsAreArray(SetDateTimeBytes("2112312359")));
}

// The four values given to MultiplierDecimalCommand and the nine bytes it must return.
struct MultiplierCase {
  MultiplierSetting setting;
  std::vector<int> bytes;
};

class MultiplierDecimalCommandTest : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(MultiplierDecimalCommandTest, SendsLowThenHighByteAndTheDecimals) {
  EXPECT_THAT(MultiplierDecimalCommand(GetParam().setting), ElementsAreArray(GetParam().bytes));
}

// Each of the first three values goes out as value % 256, then value / 256, each cut to 8 bits:
// 300 gives 0x2C, 0x01; -1 gives 0xFF, 0x00; 256 gives 0x00, 0x01.
INSTANTIATE_TEST_SUITE_P(
    Values, MultiplierDecimalCommandTest,
    ::testing::Values(MultiplierCase{{1, 1, 1, 0}, {0x1D, 0xF6, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00}},
                      MultiplierCase{{300, 9999, -1, 3}, {0x1D, 0xF6, 0x2C, 0x01, 0x0F, 0x27, 0xFF, 0x00, 0x03}},
                      // Truncation toward zero: -999 is -231 remainder, -3 quotient.
                      MultiplierCase{{-999, 0, 256, 9}, {0x1D, 0xF6, 0x19, 0xFD, 0x00, 0x00, 0x00, 0x01, 0x09}},
                      // The decimals go out as their low 8 bits.
                      MultiplierCase{{0, 0, 0, -1}, {0x1D, 0xF6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}}));

TEST(PrintStatusFlagsTest, OneBitPerBoxAndNeverTheDateFormatBits) {
  // 0x67 is 0x01 | 0x02 | 0x04 | 0x20 | 0x40, so bits 3 and 4 stay clear.
  EXPECT_EQ(PrintStatusFlags({true, true, true, true, true}), 0x67);
  EXPECT_EQ(PrintStatusFlags({}), 0x00);
  EXPECT_EQ(PrintStatusFlags({.coinTicket = true}), 0x01);
  EXPECT_EQ(PrintStatusFlags({.noteTicket = true}), 0x02);
  EXPECT_EQ(PrintStatusFlags({.payoutTicket = true}), 0x04);
  EXPECT_EQ(PrintStatusFlags({.payoutSymbol = true}), 0x20);
  EXPECT_EQ(PrintStatusFlags({.recordSearch = true}), 0x40);
}

// Each date is three bytes: the year less 2000, the month and the day, so 2013 gives 0x0D and day
// 31 gives 0x1F.
TEST(RecordSearchCommandTest, SendsBothDatesAsBinaryValues) {
  EXPECT_THAT(RecordSearchCommand({2013, 5, 1}, {2013, 5, 31}),
              ElementsAreArray({0x1D, 0xF2, 0x0D, 0x05, 0x01, 0x0D, 0x05, 0x1F}));
  // The order of the dates is the user's.
  EXPECT_THAT(RecordSearchCommand({2021, 12, 31}, {2002, 1, 1}),
              ElementsAreArray({0x1D, 0xF2, 0x15, 0x0C, 0x1F, 0x02, 0x01, 0x01}));
}

}  // namespace
