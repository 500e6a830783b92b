/*
 * Fills the fixed-length command arrays declared in the header. Each array starts with its prefix
 * and code, and the remaining places are written by index: date and time as ASCII digit pairs,
 * multipliers as two-byte little-endian fields, print-status bits, and record-search dates as raw
 * bytes.
 */
#include "console/command_bytes.h"

namespace {

// Two ASCII digits with a leading zero.
void PutTwoDigits(std::uint8_t* at, int value) {
  // Only the last two decimal digits go out: 2024 gives '2' and '4'.
  at[0] = static_cast<std::uint8_t>('0' + value / 10 % 10);
  at[1] = static_cast<std::uint8_t>('0' + value % 10);
}

// Low byte the remainder, high byte the quotient truncated toward zero, each
// taken as its low 8 bits: -1 goes out as 0xFF 0x00.
void PutMultiplier(std::uint8_t* at, int value) {
  // Example: 300 gives 300 % 256 = 44 (0x2C) and 300 / 256 = 1.
  at[0] = static_cast<std::uint8_t>(value % 256);
  at[1] = static_cast<std::uint8_t>(value / 256);
}

}  // namespace

std::array<std::uint8_t, 12> DateTimeCommand(const std::tm& local) {
  std::array<std::uint8_t, 12> bytes{ESC, 0xF1};
  // tm_year counts from 1900, so 124 gives 24. tm_mon runs 0 to 11, hence the +1 on the next line.
  PutTwoDigits(&bytes[2], local.tm_year % 100);
  PutTwoDigits(&bytes[4], local.tm_mon + 1);
  PutTwoDigits(&bytes[6], local.tm_mday);
  PutTwoDigits(&bytes[8], local.tm_hour);
  PutTwoDigits(&bytes[10], local.tm_min);
  return bytes;
}

std::array<std::uint8_t, 9> MultiplierDecimalCommand(const MultiplierSetting& setting) {
  std::array<std::uint8_t, 9> bytes{GS, 0xF6};
  PutMultiplier(&bytes[2], setting.coin);
  PutMultiplier(&bytes[4], setting.note);
  PutMultiplier(&bytes[6], setting.payout);
  bytes[8] = static_cast<std::uint8_t>(setting.decimals);
  return bytes;
}

std::uint8_t PrintStatusFlags(const PrintStatusSetting& setting) {
  // Example: coin and payout tickets with record search give 0x01 | 0x04 | 0x40 = 0x45.
  return static_cast<std::uint8_t>((setting.coinTicket ? 0x01 : 0) | (setting.noteTicket ? 0x02 : 0) |
                                   (setting.payoutTicket ? 0x04 : 0) | (setting.payoutSymbol ? 0x20 : 0) |
                                   (setting.recordSearch ? 0x40 : 0));
}

// The dates go out as binary values, not digits: day 31 is byte 0x1F.
std::array<std::uint8_t, 8> RecordSearchCommand(const SearchDate& beginning, const SearchDate& ending) {
  return {GS,
          0xF2,
          static_cast<std::uint8_t>(beginning.year % 100),
          static_cast<std::uint8_t>(beginning.month),
          static_cast<std::uint8_t>(beginning.day),
          static_cast<std::uint8_t>(ending.year % 100),
          static_cast<std::uint8_t>(ending.month),
          static_cast<std::uint8_t>(ending.day)};
}
