// One row of the benchmark table. Each benchmark prints its rows on standard
// output as markdown table rows; scripts/bench gathers them under one header:
// what | measured | floor | goal | met.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct BenchRow {
  std::string what;
  std::string measured;
  std::string floor;  // "" where the figure has none
  std::string goal;
  bool met;
};

inline void PrintRow(const BenchRow& row) {
  std::printf("| %s | %s | %s | %s | %s |\n", row.what.c_str(), row.measured.c_str(),
              row.floor.empty() ? "-" : row.floor.c_str(), row.goal.c_str(), row.met ? "yes" : "no");
  std::fflush(stdout);
}

// The median of the runs' figures (the mean of the middle two for an even
// count).
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What a row names after its figure: " (median of 10)".
inline std::string MedianOf(int runs) { return " (median of " + std::to_string(runs) + ")"; }

// A number with a unit, to the given decimals.
inline std::string Figure(double value, int decimals, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
  return text;
}

// A time against its floor, met when it is at most `percent` over it.
inline void PrintOverFloorRow(const std::string& what, double measuredMs, double floorMs, double percent,
                              int decimals = 0) {
  const double over = (measuredMs - floorMs) / floorMs * 100;
  char measured[64];
  std::snprintf(measured, sizeof measured, "%.*f ms (%+.1f %%)", decimals, measuredMs, over);
  char goal[32];
  std::snprintf(goal, sizeof goal, "within %g %%", percent);
  PrintRow({what, measured, Figure(floorMs, decimals, "ms"), goal, over <= percent});
}

// A figure that must stay under a limit.
inline void PrintUnderRow(const std::string& what, double measured, double limit, int decimals, const char* unit,
                          const std::string& floor = "") {
  PrintRow({what, Figure(measured, decimals, unit), floor, "under " + Figure(limit, 0, unit), measured < limit});
}
