// The printer's day numbers of its two-digit dates.
#include <gtest/gtest.h>

#include "link/record_search.h"

namespace {

TEST(DayNumberTest, CountsTheDaysSinceTheEndOf2001) {
  struct Case {
    int yy, mm, dd;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2, 1, 1, 1},     {3, 1, 1, 366},   {4, 1, 1, 731},   {5, 1, 1, 1097},  {6, 1, 1, 1462},
      {10, 1, 1, 2923}, {20, 1, 1, 6575}, {21, 1, 1, 6941}, {21, 12, 31, 7305},
      {2, 12, 31, 365}, {5, 3, 7, 1096 + 59 + 7},
      // No year part before 2003 or after 2021, no month part outside 2 to 12.
      {0, 2, 1, 32},    {1, 2, 1, 32},    {22, 1, 1, 1},    {99, 1, 1, 1},    {4, 0, 5, 735},
      {4, 13, 5, 735},  {4, 2, 40, 730 + 31 + 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeDayNumber(static_cast<std::uint8_t>(c.yy), static_cast<std::uint8_t>(c.mm),
                               static_cast<std::uint8_t>(c.dd)),
              c.expected)
        << c.yy << "/" << c.mm << "/" << c.dd;
  }
}

// 28 February to 1 March spans two days in a leap year, one in a common year.
TEST(DayNumberTest, FebruaryOfALeapYearHasADayMore) {
  EXPECT_EQ(ComputeDayNumber(4, 3, 1) - ComputeDayNumber(4, 2, 28), 2);
  EXPECT_EQ(ComputeDayNumber(3, 3, 1) - ComputeDayNumber(3, 2, 28), 1);
}

}  // namespace
