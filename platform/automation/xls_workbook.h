// The content of an Excel 97-2003 workbook of one sheet, and its file: the
// BIFF8 records in the "Workbook" stream of a compound file.
#pragma once

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace xls {

// BIFF8's limits: rows and columns are counted from 0 in 16 bits.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
// The longest text a cell holds and the longest sheet name.
inline constexpr std::size_t kMaxCellText = 32767;
inline constexpr std::size_t kMaxSheetName = 31;

struct CellPlace {
  int row = 0, column = 0;  // from 0
  auto operator<=>(const CellPlace&) const = default;
};

// A number, or a text of 8-bit (Latin-1) characters.
using CellValue = std::variant<double, std::string>;

struct Sheet {
  std::string name;  // 1 to kMaxSheetName Latin-1 characters
  std::map<int, int> columnWidths;  // column from 0 -> width in characters, 0 to 255
  std::map<CellPlace, CellValue> cells;  // texts of 1 to kMaxCellText characters
};

// The records of the "Workbook" stream: the workbook globals with the
// shared string table, then the sheet.
std::string WorkbookStream(const Sheet& sheet);

// The whole file; std::nullopt when the container could not be written.
std::optional<std::string> WorkbookFile(const Sheet& sheet);

}  // namespace xls
