// The spreadsheet server: workbooks built through automation, saved as .xls
// and read back by two independent readers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "platform/automation/automation.h"
#include "platform/automation/spreadsheet_server.h"
#include "platform/automation/xls_workbook.h"
#include "tests/support/period_report_rows.h"
#include "tests/support/qt_test.h"
#include "tests/support/spreadsheet_state.h"
#include "tests/support/workbook_reader.h"

namespace {

namespace fs = std::filesystem;

// The spreadsheet server registered, none of its instances running, and an
// empty current directory.
class SpreadsheetTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSpreadsheetServer(); }

  // A new workbook's first sheet, named and with column 1 30 characters wide.
  static Variant PreparedSheet(const Variant& book, const std::string& name) {
    const Variant sheet = book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
    sheet.OlePropertySet("Name", name);
    sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 30);
    return sheet;
  }

  // Writes the rows into column 1 of a new workbook and saves it as `path`,
  // in the order of the workbook export.
  static void SaveRows(const std::string& path, const std::string& sheetName, const std::vector<ReportRow>& rows) {
    const Variant application = CreateOleObject(kSpreadsheetProgId);
    application.OlePropertySet("Visible", false);
    const Variant book = application.OlePropertyGet("Workbooks").OleFunction("Add");
    const Variant sheet = PreparedSheet(book, sheetName);
    for (const ReportRow& row : rows) sheet.OlePropertyGet("Cells", row.row, 1).OlePropertySet("Value", row.text);
    book.OleFunction("SaveAs", path, kWorkbookNormalFormat);
    application.OleFunction("Quit");
  }

  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryWorkingDirectory dir;
};

// Long texts show their length and start.
std::string Describe(const ReadValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (text->size() <= 40) return "text \"" + *text + "\"";
    return "text of " + std::to_string(text->size()) + " bytes \"" + text->substr(0, 40) + "...\"";
  }
  std::ostringstream number;
  number.precision(17);
  number << "number " << std::get<double>(value);
  return number.str();
}

// The first differences between the cells read and the rows written (column 1).
std::string CellDifferences(const ReadWorkbook& read, const std::vector<ReportRow>& rows) {
  std::map<std::pair<int, int>, ReadValue> expected;
  for (const ReportRow& row : rows) expected[{row.row - 1, 0}] = row.stored;
  std::string differences;
  int shown = 0;
  const auto note = [&](const std::pair<int, int>& place, const std::string& what) {
    if (shown++ < 5) differences += "row " + std::to_string(place.first) + " column " + std::to_string(place.second) + ": " + what + "\n";
  };
  for (const auto& [place, value] : expected) {
    const auto found = read.cells.find(place);
    if (found == read.cells.end()) {
      note(place, "missing, expected " + Describe(value));
    } else if (found->second != value) {
      note(place, Describe(found->second) + ", expected " + Describe(value));
    }
  }
  for (const auto& [place, value] : read.cells) {
    if (!expected.contains(place)) note(place, "unexpected " + Describe(value));
  }
  if (shown > 5) differences += std::to_string(shown - 5) + " more\n";
  return differences;
}

// Characters that show where a split string lost or gained a byte.
std::string Pattern(std::size_t length, int seed) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('A' + (i * 7 + seed) % 26);
  return text;
}

// The shared string table outgrows its record at 8224 bytes: its body holds
// two counts (8 bytes) and then each string's count, flags and characters.
// The second string starts `k` bytes before the end of the record, so that
// its count and flags fit or do not, with or without its first character;
// the first string comes again as the last text.
std::vector<std::string> BoundaryTexts(int k) {
  const std::string filler = Pattern(8224 - 8 - 3 - k, k);
  return {filler, Pattern(100, 1), Pattern(9, 3), filler};
}

struct WorkbookCase {
  std::string what;
  std::string sheetName;  // Latin-1
  std::vector<ReportRow> rows;  // texts in Latin-1, stored texts in UTF-8
  // libfreexl 1.0.6 refuses a string that spans more than two records.
  bool freexlReadsIt = true;
};

std::vector<WorkbookCase> WorkbookCases() {
  std::vector<WorkbookCase> cases{
      {"OneCell", "PERIOD REPORT", {{1, "Date & Time", "Date & Time"}}},
      {"PeriodOf2000Days", "PERIOD REPORT", PeriodReportRows(2000)},
      {"LastRowOfASheet", "PERIOD REPORT", {{1, "first", "first"}, {65536, "last", "last"}}},
      {"NonAsciiText",
       "Bericht M\xe4rz",
       {{1, "M\xfcnze", "M\xc3\xbcnze"}, {2, "\xbd \xa3 \xff \xe9t\xe9", "\xc2\xbd \xc2\xa3 \xc3\xbf \xc3\xa9t\xc3\xa9"}}},
      {"NumbersAndTexts",
       "PERIOD REPORT",
       {{1, "12.5", 12.5},
        {2, "123456789012345", 123456789012345.0},
        {3, "0.000000000000123", 0.000000000000123},
        {4, "9999999.99999999", 9999999.99999999},
        {5, "4294967295", 4294967295.0},
        {6, "0", 0.0},
        {7, "1234567890123456", "1234567890123456"},
        {8, "7/3/2005", "7/3/2005"},
        {9, "2005-03-07", "2005-03-07"},
        {10, "1,5", "1,5"},
        {11, "12.", "12."},
        {12, "-5", "-5"},
        {13, "1e5", "1e5"}}},
  };
  for (int k = 0; k <= 5; ++k) {
    std::vector<ReportRow> rows;
    for (const std::string& text : BoundaryTexts(k)) rows.push_back({static_cast<int>(rows.size()) + 1, text, text});
    cases.push_back({"StringTableContinuesAt" + std::to_string(k) + "BytesLeft", "PERIOD REPORT", rows});
  }
  const std::string longest = Pattern(xls::kMaxCellText, 2), tail = Pattern(9, 3);
  cases.push_back({"AStringOverFiveRecords", "PERIOD REPORT", {{1, longest, longest}, {2, tail, tail}}, false});
  return cases;
}

void PrintTo(const WorkbookCase& c, std::ostream* out) { *out << c.what; }

class SavedWorkbookTest : public SpreadsheetTest, public ::testing::WithParamInterface<WorkbookCase> {};

TEST_P(SavedWorkbookTest, ReadsBackInBothReaders) {
  const WorkbookCase& c = GetParam();
  SaveRows("report.xls", c.sheetName, c.rows);
  const ReadWorkbook xlrd = ReadWithXlrd("report.xls");
  std::vector<std::pair<const char*, ReadWorkbook>> readers{{"python3-xlrd", xlrd}};
  if (c.freexlReadsIt) readers.emplace_back("libfreexl", ReadWithFreexl("report.xls"));
  for (const auto& [reader, read] : readers) {
    SCOPED_TRACE(reader);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.sheetNames, std::vector<std::string>{Latin1ToUtf8(c.sheetName)});
    EXPECT_EQ(CellDifferences(read, c.rows), "");
  }
  // libfreexl does not read column widths.
  EXPECT_EQ(xlrd.columnWidths, (std::map<int, int>{{0, 7680}}));
}

INSTANTIATE_TEST_SUITE_P(Workbooks, SavedWorkbookTest, ::testing::ValuesIn(WorkbookCases()),
                         [](const auto& info) { return info.param.what; });

struct Record {
  std::uint16_t id;
  std::string_view body;
  std::size_t at;
};

std::uint16_t U16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The records of a stream, up to one that runs past its end.
std::vector<Record> Records(std::string_view stream) {
  std::vector<Record> records;
  for (std::size_t at = 0; at + 4 <= stream.size();) {
    const std::size_t length = U16(stream, at + 2);
    if (at + 4 + length > stream.size()) break;
    records.push_back({U16(stream, at), stream.substr(at + 4, length), at});
    at += 4 + length;
  }
  return records;
}

// The shared strings as a strict reader takes them: a string's count, flags
// and first character in one record, and a flags byte opening each record
// that carries a string on. `error` says what broke the rules.
std::vector<std::string> StrictSharedStrings(const std::vector<Record>& records, std::string& error) {
  std::vector<std::string_view> parts;
  for (const Record& record : records) {
    if (record.id == 0x00FC || (!parts.empty() && record.id == 0x003C)) {
      parts.push_back(record.body);
    } else if (!parts.empty()) {
      break;
    }
  }
  const auto fail = [&](const std::string& what) {
    error = what;
    return std::vector<std::string>();
  };
  if (parts.empty() || parts[0].size() < 8) return fail("no string table");
  std::vector<std::string> strings;
  const std::uint32_t unique = U16(parts[0], 4) | std::uint32_t{U16(parts[0], 6)} << 16;
  std::size_t part = 0, at = 8;
  for (std::uint32_t i = 0; i < unique; ++i) {
    const std::string name = "string " + std::to_string(i);
    if (at == parts[part].size() && part + 1 < parts.size()) {
      ++part;
      at = 0;
    }
    if (at + 4 > parts[part].size()) return fail(name + " starts too late in its record");
    const std::size_t count = U16(parts[part], at);
    if (parts[part][at + 2] != 0) return fail(name + " is not 8-bit");
    at += 3;
    std::string text;
    while (true) {
      const std::size_t take = std::min(count - text.size(), parts[part].size() - at);
      text.append(parts[part].substr(at, take));
      at += take;
      if (text.size() == count) break;
      if (++part == parts.size()) return fail(name + " runs out");
      if (parts[part][0] != 0) return fail(name + " goes on without its flags");
      at = 1;
    }
    strings.push_back(text);
  }
  if (part + 1 != parts.size() || at != parts[part].size()) return fail("bytes behind the last string");
  return strings;
}

// Each record fits the limit, the sheet's recorded offset is where its BOF
// stands, and every string of the table stands once, split by the rules.
TEST(WorkbookStreamTest, RecordsAndSharedStringsFollowTheFormatsRules) {
  std::vector<std::vector<std::string>> tables;
  for (int k = 0; k <= 5; ++k) tables.push_back(BoundaryTexts(k));
  tables.push_back({Pattern(xls::kMaxCellText, 2), Pattern(9, 3)});
  for (const std::vector<std::string>& texts : tables) {
    SCOPED_TRACE("first string of " + std::to_string(texts[0].size()) + " characters");
    xls::Sheet sheet{"PERIOD REPORT", {{0, 30}}, {}};
    std::vector<std::string> unique;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      sheet.cells[{static_cast<int>(i), 0}] = texts[i];
      if (std::find(unique.begin(), unique.end(), texts[i]) == unique.end()) unique.push_back(texts[i]);
    }
    const std::string stream = xls::WorkbookStream(sheet);
    const std::vector<Record> records = Records(stream);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().at + 4 + records.back().body.size(), stream.size());
    std::vector<std::size_t> bofs;
    std::size_t sheetOffset = 0;
    for (const Record& record : records) {
      EXPECT_LE(record.body.size(), 8224u) << "record 0x" << std::hex << record.id << " at " << std::dec << record.at;
      if (record.id == 0x0809) bofs.push_back(record.at);
      if (record.id == 0x0085) sheetOffset = U16(record.body, 0) | std::size_t{U16(record.body, 2)} << 16;
    }
    ASSERT_EQ(bofs.size(), 2u);
    EXPECT_EQ(sheetOffset, bofs[1]);
    std::string error;
    const std::vector<std::string> strings = StrictSharedStrings(records, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(strings.size(), unique.size());
    EXPECT_TRUE(strings == unique) << "the strings read differ from those written";
  }
}

std::uint32_t U32(std::string_view bytes, std::size_t at) { return U16(bytes, at) | std::uint32_t{U16(bytes, at + 2)} << 16; }

// The "Workbook" stream as the container's directory describes it, and its
// bytes read through the regular sectors' table from its first sector.
struct ContainedStream {
  std::uint64_t size = 0;
  std::uint32_t miniStreamLimit = 0;
  std::string regularBytes;
};

ContainedStream WorkbookInContainer(std::string_view file) {
  const std::size_t sectorSize = std::size_t{1} << U16(file, 0x1E);
  const auto sector = [&](std::uint32_t n) { return file.substr(512 + n * sectorSize, sectorSize); };
  std::vector<std::uint32_t> table;
  for (std::uint32_t i = 0; i < U32(file, 0x2C) && i < 109; ++i) {
    const std::string_view fat = sector(U32(file, 0x4C + 4 * i));
    for (std::size_t at = 0; at < sectorSize; at += 4) table.push_back(U32(fat, at));
  }
  const auto chain = [&](std::uint32_t first) {
    std::string bytes;
    for (std::uint32_t n = first; n < table.size() && bytes.size() < file.size(); n = table[n]) bytes += sector(n);
    return bytes;
  };
  ContainedStream found;
  found.miniStreamLimit = U32(file, 0x38);
  const std::string directory = chain(U32(file, 0x30));
  for (std::size_t entry = 0; entry + 128 <= directory.size(); entry += 128) {
    const std::size_t nameBytes = U16(directory, entry + 0x40);
    std::string name;
    for (std::size_t at = 0; at + 2 < nameBytes; at += 2) name += directory[entry + at];
    if (name != "Workbook") continue;
    found.size = U32(directory, entry + 0x78) | std::uint64_t{U32(directory, entry + 0x7C)} << 32;
    found.regularBytes = chain(U32(directory, entry + 0x74)).substr(0, found.size);
  }
  return found;
}

// A short report's stream stays out of the mini stream, as the spreadsheet
// application's own files keep it: at least as long as the mini stream's
// limit, its records first and zeros after them.
TEST_F(SpreadsheetTest, AShortWorkbookKeepsItsStreamInRegularSectors) {
  const std::vector<ReportRow> rows = PeriodReportRows(1);
  SaveRows("report.xls", "PERIOD REPORT", rows);
  std::ifstream saved("report.xls", std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(saved), {});
  const ContainedStream stream = WorkbookInContainer(file);
  EXPECT_EQ(stream.miniStreamLimit, 4096u);
  EXPECT_GE(stream.size, 4096u);
  ASSERT_EQ(stream.regularBytes.size(), stream.size);
  const std::vector<Record> records = Records(stream.regularBytes);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().id, 0x0809);
  const auto lastEof = std::find_if(records.rbegin(), records.rend(), [](const Record& r) { return r.id == 0x000A; });
  ASSERT_NE(lastEof, records.rend());
  const std::string_view after = std::string_view(stream.regularBytes).substr(lastEof->at + 4);
  EXPECT_EQ(after.find_first_not_of('\0'), std::string_view::npos);
  for (const ReadWorkbook& read : {ReadWithFreexl("report.xls"), ReadWithXlrd("report.xls")}) {
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(CellDifferences(read, rows), "");
  }
}

// A text is a number when it is digits with at most one decimal separator of
// the system's number format between digits, and at most 15 significant
// digits, which a cell's number keeps exactly.
TEST(PlainDecimalNumberTest, DigitsWithTheLocalesSeparatorAreNumbers) {
  const struct {
    const char* text;
    char separator;
    std::optional<double> number;
  } cases[] = {
      {"5", '.', 5.0},
      {"12.5", '.', 12.5},
      {"12,5", ',', 12.5},
      {"0012.50", '.', 12.5},
      {"123456789012345", '.', 123456789012345.0},
      {"1.23456789012345", '.', 1.23456789012345},
      {"0.000000000000001", '.', 1e-15},
      {"100000000000000000000", '.', 1e20},
      {"1234567890123456", '.', std::nullopt},
      {"1.234567890123456", '.', std::nullopt},
      {"12,5", '.', std::nullopt},
      {"12.5", ',', std::nullopt},
      {"1.2.3", '.', std::nullopt},
      {"7/3/2005", '.', std::nullopt},
      {"", '.', std::nullopt},
      {".5", '.', std::nullopt},
      {"5.", '.', std::nullopt},
      {"-5", '.', std::nullopt},
      {"+5", '.', std::nullopt},
      {" 5", '.', std::nullopt},
      {"5 ", '.', std::nullopt},
      {"1e5", '.', std::nullopt},
      {"Coin-In", '.', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainDecimalNumber(c.text, c.separator), c.number) << '"' << c.text << "\" with '" << c.separator << "'";
  }
}

// CTest runs this test as the machine is set up and once more under German
// (LC_ALL=de_DE.UTF-8), whose decimal separator is a comma.
TEST_F(SpreadsheetTest, NumbersAreTextsInTheSystemsNumberFormat) {
  const char* locale = std::getenv("LC_ALL");
  if (locale != nullptr && std::string_view(locale) == "de_DE.UTF-8") {
    EXPECT_EQ(DecimalSeparator(), ',');
  }
  const std::string separator(1, DecimalSeparator()), other = separator == "," ? "." : ",";
  SaveRows("report.xls", "PERIOD REPORT", {{1, "12" + separator + "5", 12.5}, {2, "12" + other + "5", "12" + other + "5"}});
  const ReadWorkbook read = ReadWithFreexl("report.xls");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(CellDifferences(read, {{1, "", 12.5}, {2, "", "12" + other + "5"}}), "");
}

// A member whose arguments lie outside the file format is an automation error
// and changes nothing.
TEST_F(SpreadsheetTest, ArgumentsOutsideTheFileFormatAreRefused) {
  const Variant book = CreateOleObject(kSpreadsheetProgId).OlePropertyGet("Workbooks").OleFunction("Add");
  const Variant sheet = PreparedSheet(book, "PERIOD REPORT");
  sheet.OlePropertyGet("Cells", 1, 1).OlePropertySet("Value", "kept");
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"a second sheet", [&] { book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 2); }, "Item: no sheet 2"},
      {"row 0", [&] { sheet.OlePropertyGet("Cells", 0, 1); }, "Cells: no cell 0, 1"},
      {"row 65537", [&] { sheet.OlePropertyGet("Cells", 65537, 1); }, "Cells: no cell 65537, 1"},
      {"column 257", [&] { sheet.OlePropertyGet("Cells", 1, 257); }, "Cells: no cell 1, 257"},
      {"column 0", [&] { sheet.OlePropertyGet("Columns", 0); }, "Columns: no column 0"},
      {"width 256", [&] { sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", 256); },
       "ColumnWidth: 256 is not 0 to 255"},
      {"width -1", [&] { sheet.OlePropertyGet("Columns", 1).OlePropertySet("ColumnWidth", -1); },
       "ColumnWidth: -1 is not 0 to 255"},
      {"an empty sheet name", [&] { sheet.OlePropertySet("Name", ""); }, "Name: '' is no valid sheet name"},
      {"a sheet name of 32 characters", [&] { sheet.OlePropertySet("Name", std::string(32, 'N')); },
       "Name: 'NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN' is no valid sheet name"},
      {"a sheet name with a bracket", [&] { sheet.OlePropertySet("Name", "PERIOD [1]"); },
       "Name: 'PERIOD [1]' is no valid sheet name"},
      {"a text of 32768 characters",
       [&] { sheet.OlePropertyGet("Cells", 1, 1).OlePropertySet("Value", std::string(32768, 'x')); },
       "Value: a cell holds at most 32767 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EOleError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
  book.OleFunction("SaveAs", "report.xls", kWorkbookNormalFormat);
  const ReadWorkbook read = ReadWithFreexl("report.xls");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.sheetNames, std::vector<std::string>{"PERIOD REPORT"});
  EXPECT_EQ(CellDifferences(read, {{1, "kept", "kept"}}), "");
}

// An empty text empties its cell, as in a spreadsheet application.
TEST_F(SpreadsheetTest, AnEmptyTextEmptiesTheCell) {
  const Variant book = CreateOleObject(kSpreadsheetProgId).OlePropertyGet("Workbooks").OleFunction("Add");
  const Variant sheet = PreparedSheet(book, "PERIOD REPORT");
  sheet.OlePropertyGet("Cells", 1, 1).OlePropertySet("Value", "Coin-In");
  sheet.OlePropertyGet("Cells", 2, 1).OlePropertySet("Value", "12.5");
  sheet.OlePropertyGet("Cells", 2, 1).OlePropertySet("Value", "");
  book.OleFunction("SaveAs", "report.xls", kWorkbookNormalFormat);
  for (const ReadWorkbook& read : {ReadWithFreexl("report.xls"), ReadWithXlrd("report.xls")}) {
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(CellDifferences(read, {{1, "Coin-In", "Coin-In"}}), "");
  }
}

TEST_F(SpreadsheetTest, AFileOfTheSameNameIsReplaced) {
  SaveRows("report.xls", "PERIOD REPORT", {{1, "old", "old"}, {2, "older", "older"}});
  SaveRows("report.xls", "PERIOD REPORT", {{1, "new", "new"}});
  const ReadWorkbook read = ReadWithFreexl("report.xls");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(CellDifferences(read, {{1, "new", "new"}}), "");
  EXPECT_EQ(Files(), std::vector<std::string>{"report.xls"});
}

// A save that cannot be made is an automation error and leaves the folder as
// it was: no new file, no partial file, an old file unchanged.
TEST_F(SpreadsheetTest, AFailedSaveIsAnAutomationErrorAndLeavesNoFile) {
  fs::create_directory("folder.xls");
  { std::ofstream("old.xls", std::ios::binary) << "old workbook"; }
  const struct {
    const char* what;
    std::string fileName;
    std::int32_t format;
    rlim_t fileSizeLimit;
    std::string message;
  } cases[] = {
      {"a folder that does not exist", "missing/report.xls", kWorkbookNormalFormat, RLIM_INFINITY,
       "SaveAs: cannot create file missing/report.xls"},
      {"a folder in the file's place", "folder.xls", kWorkbookNormalFormat, RLIM_INFINITY,
       "SaveAs: cannot create file folder.xls"},
      {"an empty name", "", kWorkbookNormalFormat, RLIM_INFINITY, "SaveAs: cannot create file "},
      {"another file format", "report.xls", 56, RLIM_INFINITY, "SaveAs: file format 56 is not supported"},
      {"a write that fails half-way", "old.xls", kWorkbookNormalFormat, 1024, "SaveAs: cannot create file old.xls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant application = CreateOleObject(kSpreadsheetProgId);
    const Variant book = application.OlePropertyGet("Workbooks").OleFunction("Add");
    const Variant sheet = PreparedSheet(book, "PERIOD REPORT");
    for (int row = 1; row <= 200; ++row) sheet.OlePropertyGet("Cells", row, 1).OlePropertySet("Value", "Date & Time");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit limit{c.fileSizeLimit, before.rlim_max};
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    try {
      book.OleFunction("SaveAs", c.fileName, c.format);
      ADD_FAILURE() << "no error";
    } catch (const EOleError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder.xls", "old.xls"}));
    EXPECT_TRUE(fs::is_empty("folder.xls"));
    std::ifstream old("old.xls", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old workbook");
    application.OleFunction("Quit");
  }
}

}  // namespace
