// The years that the printer's two-digit dates can hold: its clock, the
// record search and the day numbers of its records.
#pragma once

inline constexpr int kFirstPrinterYear = 2002;
inline constexpr int kLastPrinterYear = 2021;
