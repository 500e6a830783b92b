// The byte layouts of the printer's parameter commands, built from plain
// values so that they can be checked without a window or a port.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

#include "link/printer_years.h"

inline constexpr std::uint8_t ESC = 0x1B;
inline constexpr std::uint8_t GS = 0x1D;

// ESC 0xF1 and YYMMDDhhmm in ASCII digits; the seconds are not sent.
std::array<std::uint8_t, 12> DateTimeCommand(const std::tm& local);

// The ticket multipliers and decimal places.
struct MultiplierSetting {
  int coin = 0, note = 0, payout = 0, decimals = 0;
};
// GS 0xF6, each multiplier as low and high byte, then the decimals' low byte.
std::array<std::uint8_t, 9> MultiplierDecimalCommand(const MultiplierSetting& setting);

// What the printer prints, one bit each.
struct PrintStatusSetting {
  bool coinTicket = false, noteTicket = false, payoutTicket = false, payoutSymbol = false, recordSearch = false;
};
// The PrintStatusFlags byte; the date-format bits are always 0.
std::uint8_t PrintStatusFlags(const PrintStatusSetting& setting);

// A calendar day of the record search.
struct SearchDate {
  int year = 0, month = 0, day = 0;
};
// GS 0xF2, then year within the century, month and day of both dates.
std::array<std::uint8_t, 8> RecordSearchCommand(const SearchDate& beginning, const SearchDate& ending);
