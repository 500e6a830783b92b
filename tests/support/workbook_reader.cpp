/*
 * Reads a saved .xls workbook two independent ways so tests can compare the results.
 * ReadWithFreexl uses libfreexl in the process, collects every sheet name and the first sheet's
 * non-empty cells, and stops at the first failing call. ReadWithXlrd runs the dump script through
 * a shell and passes each output line to TakeLine, which decodes hex-coded names, texts and
 * doubles into the same ReadWorkbook. Latin1ToUtf8 turns expected text into the UTF-8 both readers
 * give.
 */
#include "tests/support/workbook_reader.h"

#include <freexl.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace {

// Each pair of hex digits becomes one byte, and an odd trailing digit is dropped, so "41f" gives
// "A"; a pair that isn't hex makes std::stoi throw.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

double DoubleFromHex(const std::string& hex) {
  std::uint64_t bits = 0;
  const std::string bytes = FromHex(hex);
  // Byte i fills bits 8*i, so the first pair is least significant: "000000000000f03f" gives
  // 0x3FF0000000000000, which is 1.0.
  for (std::size_t i = 0; i < bytes.size(); ++i) bits |= std::uint64_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
  return std::bit_cast<double>(bits);
}

// Reads one line of xls_dump.py; anything else it printed is an error.
void TakeLine(const std::string& line, ReadWorkbook& book) {
  std::istringstream words(line);
  std::string kind, payload;
  int row = 0, column = 0, width = 0;
  words >> kind;
  // A branch is taken only when all its fields parse, so a known kind with missing fields is added
  // to error whole. A repeated cell overwrites the earlier value.
  if (kind == "sheet" && words >> payload) {
    book.sheetNames.push_back(FromHex(payload));
  } else if (kind == "width" && words >> column >> width) {
    book.columnWidths[column] = width;
  } else if (kind == "text" && words >> row >> column >> payload) {
    book.cells[{row, column}] = FromHex(payload);
  } else if (kind == "number" && words >> row >> column >> payload) {
    book.cells[{row, column}] = DoubleFromHex(payload);
  } else {
    book.error += line + "\n";
  }
}

// `text` as one word of a shell command, whatever it holds.
std::string ShellWord(const std::string& text) {
  // Inside single quotes the shell takes every character literally. Each embedded quote closes the
  // quote, adds an escaped quote and reopens, so it's becomes 'it'\''s'.
  std::string word = "'";
  for (const char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

}  // namespace

ReadWorkbook ReadWithFreexl(const std::string& path) {
  ReadWorkbook book;
  const void* handle = nullptr;
  // Returns a copy of book, so sheet names and cells read before the failure come back along with
  // the error.
  const auto fail = [&](const char* what, int result) {
    book.error = std::string(what) + " returned " + std::to_string(result);
    freexl_close(handle);
    return book;
  };
  int result = freexl_open(path.c_str(), &handle);
  if (result != FREEXL_OK) return fail("freexl_open", result);
  // A success code with no handle still counts as a failure.
  if (handle == nullptr) return fail("freexl_open gave no workbook and", result);
  unsigned int sheets = 0;
  if ((result = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK) {
    return fail("freexl_get_info", result);
  }
  for (unsigned short i = 0; i < sheets; ++i) {
    const char* name = nullptr;
    if ((result = freexl_get_worksheet_name(handle, i, &name)) != FREEXL_OK) return fail("freexl_get_worksheet_name", result);
    book.sheetNames.push_back(name);
  }
  if ((result = freexl_select_active_worksheet(handle, 0)) != FREEXL_OK) return fail("freexl_select_active_worksheet", result);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if ((result = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK) {
    return fail("freexl_worksheet_dimensions", result);
  }
  for (unsigned int row = 0; row < rows; ++row) {
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue value;
      if ((result = freexl_get_cell_value(handle, row, column, &value)) != FREEXL_OK) {
        return fail("freexl_get_cell_value", result);
      }
      const std::pair<int, int> place{static_cast<int>(row), column};
      switch (value.type) {
        case FREEXL_CELL_NULL:
          break;
        case FREEXL_CELL_INT:
          // Integers become doubles so that a number has the same variant alternative from either
          // reader.
          book.cells[place] = static_cast<double>(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          book.cells[place] = value.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          book.cells[place] = std::string(value.value.text_value);
          break;
        // An unexpected cell type is only noted; unlike a failed call, it does not stop the read.
        default:
          book.error += "cell type " + std::to_string(value.type) + " at " + std::to_string(row) + ", " +
                        std::to_string(column) + "\n";
      }
    }
  }
  freexl_close(handle);
  return book;
}

ReadWorkbook ReadWithXlrd(const std::string& path) {
  ReadWorkbook book;
  // 2>&1 sends Python warnings and tracebacks through the same pipe, so TakeLine records them in
  // error.
  const std::string command = "/usr/bin/python3 " + ShellWord(ZR40_XLS_DUMP_SCRIPT) + " " + ShellWord(path) + " 2>&1";
  FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) {
    book.error = "cannot run " + command;
    return book;
  }
  std::string line;
  for (int c; (c = std::fgetc(output)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    TakeLine(line, book);
    line.clear();
  }
  // The last line has no newline, so the loop never passes it on.
  if (!line.empty()) TakeLine(line, book);
  const int status = pclose(output);
  // A nonzero exit or a signal adds to error, but lines already parsed stay in book.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) book.error += "xlrd ended with status " + std::to_string(status) + "\n";
  return book;
}

std::string Latin1ToUtf8(const std::string& text) {
  std::string utf8;
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      utf8.push_back(c);
    } else {
      // Codes 0x80–0xFF take two bytes: 0xE9 becomes 0xC3 0xA9.
      utf8.push_back(static_cast<char>(0xC0 | code >> 6));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return utf8;
}
