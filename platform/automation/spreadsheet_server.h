// The spreadsheet server behind "Excel.Application": an in-process workbook
// model reached through automation, which saves Excel 97-2003 workbooks.
//
// application: "Visible" put (boolean), "Workbooks" get, "Quit" method
// workbooks:   "Add" method, a new workbook of one sheet "Sheet1"
// workbook:    "Worksheets" get, "SaveAs" method (file name, format code)
// sheets:      "Item" get (index 1)
// sheet:       "Name" put, "Columns" get (column), "Cells" get (row, column)
// column:      "ColumnWidth" put (whole characters, 0 to 255)
// cell:        "Value" put (text)
//
// "Quit" ends the instance: its registration as the running instance goes,
// and every later call on its objects is an automation error.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/automation/automation.h"

inline constexpr const char* kSpreadsheetProgId = "Excel.Application";
// The file-format code of the Excel 97-2003 workbook, the only one saved.
inline constexpr std::int32_t kWorkbookNormalFormat = -4143;

// A new instance of the spreadsheet application, registered as the running one.
std::shared_ptr<OleObject> CreateSpreadsheetApplication();

// The number that a cell given `text` holds: a plain decimal number, digits
// with at most one `separator` between digits and at most 15 significant
// digits (all that a cell's number keeps). std::nullopt for any other text,
// which the cell holds as a string.
std::optional<double> PlainDecimalNumber(std::string_view text, char separator);
