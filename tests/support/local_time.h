// Local calendar times for the tests and benchmarks that set the PC clock.
#pragma once

#include <ctime>

inline std::tm BrokenDownTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  time.tm_isdst = -1;
  return time;
}

// The calendar time of a local date and time.
inline std::time_t LocalTimeAt(int year, int month, int day, int hour, int minute, int second) {
  std::tm time = BrokenDownTime(year, month, day, hour, minute, second);
  return std::mktime(&time);
}
