// The workbook writer over random sheets: names, cell places, texts and
// numbers, and their counts. Every file it writes is read back by libfreexl,
// which must find the same sheet and cells. libfreexl gives texts as C
// strings, so the texts hold no zero byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/offscreen_program.h"
#include "platform/automation/xls_workbook.h"
#include "tests/support/workbook_reader.h"

namespace {

// The rows that random places fall in: the reader walks and holds every
// place up to the last row, so the whole 16-bit range would make each run
// slow and large.
constexpr int kRowSpan = 512;

std::string Latin1Text(FuzzedDataProvider& input, std::size_t most) {
  std::string text = input.ConsumeRandomLengthString(most);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text.empty() ? std::string("x") : text;
}

xls::Sheet RandomSheet(FuzzedDataProvider& input) {
  xls::Sheet sheet;
  sheet.name = Latin1Text(input, xls::kMaxSheetName);
  const int widths = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < widths; ++i) {
    sheet.columnWidths[input.ConsumeIntegralInRange(0, xls::kMaxColumns - 1)] = input.ConsumeIntegralInRange(0, 255);
  }
  while (input.remaining_bytes() > 0) {
    const xls::CellPlace place{input.ConsumeIntegralInRange(0, kRowSpan - 1),
                               input.ConsumeIntegralInRange(0, xls::kMaxColumns - 1)};
    if (input.ConsumeBool()) {
      const double number = input.ConsumeFloatingPoint<double>();
      if (std::isfinite(number)) sheet.cells[place] = number;
    } else {
      sheet.cells[place] = Latin1Text(input, xls::kMaxCellText);
    }
  }
  return sheet;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const xls::Sheet sheet = RandomSheet(input);
  const std::optional<std::string> file = xls::WorkbookFile(sheet);
  if (!file) Fail("the workbook was not written");
  const std::string path = WriteInputFile("workbook", reinterpret_cast<const std::uint8_t*>(file->data()), file->size());

  const ReadWorkbook read = ReadWithFreexl(path);
  if (!read.error.empty()) Fail("libfreexl: " + read.error);
  if (read.sheetNames != std::vector<std::string>{Latin1ToUtf8(sheet.name)}) Fail("the sheet name differs");
  if (read.cells.size() != sheet.cells.size()) {
    Fail(std::to_string(sheet.cells.size()) + " cells written, " + std::to_string(read.cells.size()) + " read");
  }
  for (const auto& [place, value] : sheet.cells) {
    const auto found = read.cells.find({place.row, place.column});
    const ReadValue expected = std::holds_alternative<double>(value)
                                   ? ReadValue(std::get<double>(value))
                                   : ReadValue(Latin1ToUtf8(std::get<std::string>(value)));
    if (found == read.cells.end() || found->second != expected) {
      Fail("cell " + std::to_string(place.row) + "," + std::to_string(place.column) + " differs");
    }
  }
  return 0;
}
