// The cells of a period report as the record-search export writes them into
// column 1: for each day eleven rows (labels, the date, the three amounts,
// the ticket count and an empty row), then a serial-number row.
#pragma once

#include <chrono>
#include <string>
#include <variant>
#include <vector>

struct ReportRow {
  int row;  // from 1
  std::string text;
  // What a cell given the text holds: a number, or the text (ASCII here).
  std::variant<double, std::string> stored;
};

inline std::vector<ReportRow> PeriodReportRows(int days) {
  using namespace std::chrono;
  std::vector<ReportRow> rows;
  const auto text = [&](int row, const std::string& value) { rows.push_back({row, value, value}); };
  // An amount of `cents` hundredths, as its shortest decimal text.
  const auto amount = [&](int row, long cents) {
    std::string value = std::to_string(cents / 100);
    if (cents % 100 != 0) {
      const std::string fraction = std::to_string(100 + cents % 100).substr(1);
      value += "." + (fraction.back() == '0' ? fraction.substr(0, 1) : fraction);
    }
    rows.push_back({row, value, static_cast<double>(cents) / 100});
  };
  const sys_days first = year{2005} / March / 7;
  for (int day = 0; day < days; ++day) {
    const int top = 11 * day;
    const year_month_day date{first + std::chrono::days(day)};
    text(top + 1, "Date & Time");
    text(top + 2, std::to_string(unsigned(date.day())) + "/" + std::to_string(unsigned(date.month())) + "/" +
                      std::to_string(int(date.year())));
    text(top + 3, "Coin-In");
    amount(top + 4, 1250L + 37L * day);
    text(top + 5, "Note-In");
    amount(top + 6, 500000L + 1000L * day);
    text(top + 7, "Payout");
    amount(top + 8, 4294967295L - day);
    text(top + 9, "Ticket-Out");
    amount(top + 10, 100L * (day % 500));
  }
  text(11 * days + 1, "   -- Serial Number : 204713006512 --");
  return rows;
}
