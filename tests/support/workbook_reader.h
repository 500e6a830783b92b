// Independent readers of saved .xls workbooks: libfreexl in the process and
// python3-xlrd in a child process.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A cell's number, or its text in UTF-8.
using ReadValue = std::variant<double, std::string>;

struct ReadWorkbook {
  std::string error;  // what the reader refused or warned about; empty when it read the file cleanly
  std::vector<std::string> sheetNames;  // UTF-8
  std::map<int, int> columnWidths;  // first sheet: column from 0 -> width in 1/256 character (xlrd only)
  std::map<std::pair<int, int>, ReadValue> cells;  // first sheet: (row, column) from 0
};

ReadWorkbook ReadWithFreexl(const std::string& path);
// Runs Debian's /usr/bin/python3, which has the xlrd package.
ReadWorkbook ReadWithXlrd(const std::string& path);

// Latin-1 text, as the programs hold it, in UTF-8, as the readers give it.
std::string Latin1ToUtf8(const std::string& text);
