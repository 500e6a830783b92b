// The answer to the record search over a date range.
#pragma once

#include <cstddef>
#include <cstdint>

// Reports the record-search reply that lies in ReceiveBuffer, `received`
// bytes long: no paper, no record, or the period the printer selected; and
// saves the period's days as a workbook when the printer asks for it.
void ReportRecordSearch(std::size_t received);

// The printer's day number of a two-digit year, a month and a day: the days
// since 31 December 2001 for the dates of the printer's years. Only the
// difference of two day numbers is used. Years before 2003 or after the
// printer's last add nothing, nor do months outside 2 to 12; the day is added
// unchecked.
std::int32_t ComputeDayNumber(std::uint8_t yy, std::uint8_t mm, std::uint8_t dd);
