// The record-search reply through the printer emulator: the period in the
// message window and, when the printer asks for it, the day records saved as
// a workbook beside the program and read back by independent readers.
#include <gmock/gmock.h>

#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "link/period_report.h"
#include "platform/automation/spreadsheet_server.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/leftover_bytes.h"
#include "tests/support/ole_recorder.h"
#include "tests/support/period_report_rows.h"
#include "tests/support/spreadsheet_state.h"
#include "tests/support/workbook_reader.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using LineList = std::vector<std::string>;
using DayTotals = PrinterEmulator::DayTotals;

namespace {

// The days of PeriodReportRows: amounts in hundredths.
std::vector<DayTotals> ReportDays(int count) {
  std::vector<DayTotals> days;
  for (int day = 0; day < count; ++day) {
    days.push_back({static_cast<std::uint32_t>(1250 + 37 * day), static_cast<std::uint32_t>(500000 + 1000 * day),
                    static_cast<std::uint32_t>(4294967295u - static_cast<std::uint32_t>(day)),
                    static_cast<std::uint16_t>(day % 500)});
  }
  return days;
}

const std::array<std::uint8_t, 12> kSerial = {2, 0, 4, 7, 1, 3, 0, 0, 6, 5, 1, 2};

LineList DateLines(const std::string& begin, const std::string& end) {
  return {"The begining date ZR-40K selected :", begin, "The final date ZR-40K selected :", end};
}

// The running test's place in its suite.
int TestOrdinal() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const ::testing::TestSuite& suite = *unit.current_test_suite();
  for (int i = 0; i < suite.total_test_count(); ++i) {
    if (suite.GetTestInfo(i) == unit.current_test_info()) return i;
  }
  return 0;
}

class PeriodReportTest : public ReadyPrinterTest {
 protected:
  PeriodReportTest() {
    ResetSpreadsheetServer();
    ReportApplication = Variant();
    // Tests running side by side write into the program's one folder; each
    // test's own minute keeps their file names apart.
    SetCurrentTime(LocalTimeAt(2013, 5, 7, 8, 0, 0) + 60 * TestOrdinal());
    printer.WithModel([](PrinterEmulator::Model& m) {
      m.recordReport.status.reset();
      m.recordReport.decimals = 2;
      m.recordReport.serial = kSerial;
    });
  }
  ~PeriodReportTest() override {
    std::error_code ignored;
    std::filesystem::remove(ReportPath(), ignored);
  }

  // Searches from 7 March 2005 over `days` days as the printer holds them.
  void Search(int days, TDateTime ending = 0) { SearchDays(ReportDays(days), ending); }

  // The same with the days the printer holds given.
  void SearchDays(const std::vector<DayTotals>& days, TDateTime ending = 0) {
    printer.WithModel([&days](PrinterEmulator::Model& m) { m.recordReport.days = days; });
    Form1->DateTimePicker1->SetDate(EncodeDate(2005, 3, 7));
    Form1->DateTimePicker2->SetDate(ending != 0 ? ending : EncodeDate(2005, 3, 7) + static_cast<double>(days.size()) - 1);
    linesBefore = Lines().size();
    Choose("Button4");
    ASSERT_TRUE(RunUntil([] { return PendingRecordSearch == 0; }, std::chrono::seconds(30)));
  }

  // The lines of the reply, after the three that the search adds.
  LineList ReplyLines() const {
    const LineList lines = NewLines();
    return lines.size() > 3 ? LineList(lines.begin() + 3, lines.end()) : LineList{};
  }

  static std::string ReportPath() {
    const std::tm start = LocalTime();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &start);
    const std::string exe = Application->ExeName();
    return exe.substr(0, exe.rfind('/') + 1) + stamp + "_ZR40_Report.xls";
  }

  // Reads the saved workbook with both readers and checks the sheet, the
  // column width and every cell of `rows`, and that no other cell is set.
  static void ExpectWorkbook(const std::vector<ReportRow>& rows) {
    const ReadWorkbook xlrd = ReadWithXlrd(ReportPath());
    const ReadWorkbook freexl = ReadWithFreexl(ReportPath());
    for (const ReadWorkbook* read : {&xlrd, &freexl}) {
      ASSERT_EQ(read->error, "");
      EXPECT_THAT(read->sheetNames, ElementsAre("PERIOD REPORT"));
      std::map<std::pair<int, int>, ReadValue> expected;
      for (const ReportRow& row : rows) {
        expected[{row.row - 1, 0}] = std::holds_alternative<double>(row.stored)
                                         ? ReadValue(std::get<double>(row.stored))
                                         : ReadValue(std::get<std::string>(row.stored));
      }
      EXPECT_EQ(read->cells.size(), expected.size());
      for (const auto& [at, value] : expected) {
        const auto found = read->cells.find(at);
        ASSERT_NE(found, read->cells.end()) << "row " << at.first + 1;
        EXPECT_EQ(found->second, value) << "row " << at.first + 1;
      }
    }
    EXPECT_EQ(xlrd.columnWidths.at(0), 30 * 256);
  }

  // The cells of `days` days from 7 March 2005, their dates in the system's
  // short date format, and the serial-number row unless left out.
  static std::vector<ReportRow> ReportRows(int days, bool serial = true) {
    std::vector<ReportRow> rows = PeriodReportRows(days);
    if (!serial) rows.pop_back();
    for (ReportRow& row : rows) {
      if (row.row % 11 != 2) continue;
      row.text = DateToStr(EncodeDate(2005, 3, 7) + row.row / 11);
      row.stored = row.text;
    }
    return rows;
  }
};

// No paper and no record answer alone; another flag than 1 reports the
// dates only.
TEST_F(PeriodReportTest, AnswersWithoutAWorkbook) {
  struct Case {
    std::optional<std::uint8_t> status;
    std::uint8_t exportFlag;
    LineList lines;
  };
  const Case cases[] = {
      {0x00, 1, {"Printer have no paper .", ""}},
      {0x55, 1, {"No record be found .", ""}},
      {std::nullopt, 0, {"The begining date ZR-40K selected :", "     2005/3/7", "The final date ZR-40K selected :",
                          "     2005/3/8", ""}},
      {std::nullopt, 2, {"The begining date ZR-40K selected :", "     2005/3/7", "The final date ZR-40K selected :",
                          "     2005/3/8", ""}},
  };
  for (const Case& c : cases) {
    printer.WithModel([&c](PrinterEmulator::Model& m) {
      m.recordReport.status = c.status;
      m.recordReport.exportFlag = c.exportFlag;
    });
    Search(2);
    EXPECT_EQ(ReplyLines(), c.lines);
    EXPECT_EQ(PrinterBusy, 0);
    EXPECT_FALSE(std::filesystem::exists(ReportPath()));
  }
}

TEST_F(PeriodReportTest, SavesTheDaysAndTheSerialNumber) {
  Search(1);
  LineList expected = DateLines("     2005/3/7", "     2005/3/7");
  expected.insert(expected.end(), {"Finish outputing EXCEL file.", ""});
  EXPECT_EQ(ReplyLines(), expected);
  EXPECT_EQ(PrinterBusy, 0);
  std::vector<ReportRow> rows = ReportRows(1);
  EXPECT_EQ(rows.back().row, 12);
  ExpectWorkbook(rows);
}

// 2000 days fit; from 2001 on the first 2000 are written and the limit told,
// the serial-number row then read where day 2000 stands.
TEST_F(PeriodReportTest, WritesAtMost2000Days) {
  Search(2000);
  LineList expected = DateLines("     2005/3/7", "     2010/8/27");
  expected.insert(expected.end(), {"Finish outputing EXCEL file.", ""});
  EXPECT_EQ(ReplyLines(), expected);
  ExpectWorkbook(ReportRows(2000));

  Search(2001);
  expected = DateLines("     2005/3/7", "     2010/8/28");
  expected.insert(expected.end(), {"Finish outputing EXCEL file.", "Max 2000 days for EXCEL", ""});
  EXPECT_EQ(ReplyLines(), expected);
  // Day 2000's first byte, 1250 + 37 * 2000 = 75250, is 0xF2: no marker.
  ExpectWorkbook(ReportRows(2000, false));
}

// An end before the beginning asks for more days than any reply holds: the
// days that came are written.
TEST_F(PeriodReportTest, AnEndBeforeTheBeginningWritesTheDaysThatCame) {
  Search(2, EncodeDate(2005, 3, 1));
  EXPECT_THAT(ReplyLines(), ::testing::Contains("Finish outputing EXCEL file."));
  ExpectWorkbook(ReportRows(2));
}

// A reply that a pause cuts short writes the days whose bytes all came, and
// no serial number; what comes after it is no answer.
TEST_F(PeriodReportTest, AReplyCutShortWritesOnlyWhatCame) {
  // Day 3 begins with a 1, where a serial-number marker would stand.
  printer.WithModel([](PrinterEmulator::Model& m) { m.recordReport.cutAfter = 8 + 14 * 3 + 5; });
  std::vector<DayTotals> days = ReportDays(5);
  days[3].coinIn = 1;
  SearchDays(days);
  EXPECT_THAT(ReplyLines(), ::testing::Contains("Finish outputing EXCEL file."));
  ExpectWorkbook(ReportRows(3, false));

  // A late serial-number trailer, once the program has read it, changes
  // neither the window nor the workbook.
  const std::vector<std::string> lines = ReplyLines();
  const Bytes trailer{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
  FillWithLeftovers(ReceiveBuffer);
  printer.Send(trailer);
  ASSERT_TRUE(RunUntil([&] { return std::equal(trailer.begin(), trailer.end(), ReceiveBuffer.begin()); }));
  EXPECT_EQ(ReplyLines(), lines);
  ExpectWorkbook(ReportRows(3, false));
}

TEST_F(PeriodReportTest, TheDecimalsScaleTheAmountsOnly) {
  struct Case {
    std::uint8_t decimals;
    const char* coinIn;
    double ticketOut;
  };
  // Day 1: coin-in 1287, ticket-out 1.
  const Case cases[] = {{0, "1287", 1}, {2, "12.87", 1}, {12, "0.000000001287", 1}};
  for (const Case& c : cases) {
    printer.WithModel([&c](PrinterEmulator::Model& m) { m.recordReport.decimals = c.decimals; });
    Search(2);
    const ReadWorkbook read = ReadWithXlrd(ReportPath());
    ASSERT_EQ(read.error, "");
    const double coinIn = std::stod(c.coinIn);
    EXPECT_EQ(read.cells.at({11 + 3, 0}), ReadValue(coinIn)) << int(c.decimals);
    EXPECT_EQ(read.cells.at({11 + 9, 0}), ReadValue(c.ticketOut)) << int(c.decimals);
  }
}

TEST_F(PeriodReportTest, AMarkerOtherThanOneWritesNoSerialNumber) {
  printer.WithModel([](PrinterEmulator::Model& m) { m.recordReport.marker = 2; });
  Search(2);
  ExpectWorkbook(ReportRows(2, false));
}

// The first export's Quit ends the application it attached to; the next
// export starts one again.
TEST_F(PeriodReportTest, EveryExportOfARunSaves) {
  for (int run = 0; run < 3; ++run) {
    SetCurrentTime(CurrentTime() + 1);
    Search(2);
    EXPECT_THAT(ReplyLines(), ::testing::Contains("Finish outputing EXCEL file.")) << run;
    ExpectWorkbook(ReportRows(2));
    std::filesystem::remove(ReportPath());
  }
}

TEST_F(PeriodReportTest, ABeginningThatIsNoDateEndsTheExport) {
  printer.ReplyTo({0x1D, 0xF2}, 6, [](const Bytes&) {
    Bytes reply{5, 13, 7, 5, 13, 7, 1, 0};
    reply.resize(reply.size() + 14 + 13, 0);
    return reply;
  });
  Search(1);
  EXPECT_EQ(ReplyLines(), (LineList{"The begining date ZR-40K selected :", "     2005/13/7",
                                    "The final date ZR-40K selected :", "     2005/13/7", "",
                                    "Can't output EXCEL file.", ""}));
  EXPECT_EQ(PrinterBusy, 0);
  EXPECT_FALSE(std::filesystem::exists(ReportPath()));
  printer.ActAsPrinter();
  Search(1);
  EXPECT_THAT(ReplyLines(), ::testing::Contains("Finish outputing EXCEL file."));
}

// The calls of a two-day export, in order.
TEST_F(PeriodReportTest, CallsTheApplicationsMembersInOrder) {
  RecordingServer server(kSpreadsheetProgId);
  Search(2);
  std::vector<std::string> expected = {
      "Excel.Application.Visible put false",     "Excel.Application.Workbooks get",
      "Workbooks.Add call",                      "Add.Worksheets get",
      "Worksheets.Item get 1",                   "Item.Name put \"PERIOD REPORT\"",
      "Item.Columns get 1",                      "Columns.ColumnWidth put 30",
  };
  for (const ReportRow& row : ReportRows(2)) {
    expected.push_back("Item.Cells get " + std::to_string(row.row) + ", 1");
    expected.push_back("Cells.Value put \"" + row.text + "\"");
  }
  expected.push_back("Add.SaveAs call \"" + ReportPath() + "\", -4143");
  expected.push_back("Excel.Application.Quit call");
  EXPECT_THAT(server.Calls(), ElementsAreArray(expected));
}

// A failure at a call ends the export there: no Quit, the progress line as
// it last was, the flags cleared. A failing Quit comes after the save.
TEST_F(PeriodReportTest, AFailingCallEndsTheExportAtOnce) {
  // Twelve days: 8 calls to prepare the sheet, 20 a day, 2 for the serial
  // number, then SaveAs and Quit.
  struct Case {
    int call;
    const char* progress;
  };
  const Case cases[] = {
      {1, ""},                                        // Visible
      {8, ""},                                        // ColumnWidth
      {9, "Output EXCEL file"},                       // day 0, after its progress line
      {8 + 20 * 11, "Output EXCEL file"},             // the last call of day 10
      {8 + 20 * 11 + 1, "Output EXCEL file."},        // day 11
      {8 + 20 * 12 + 1, "Output EXCEL file."},        // the serial number
      {8 + 20 * 12 + 3, "Output EXCEL file."},        // SaveAs
      {8 + 20 * 12 + 4, "Output EXCEL file."},        // Quit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    RecordingServer server(kSpreadsheetProgId);
    server.FailAtCall(c.call);
    ReportApplication = Variant();
    Search(12);
    const LineList lines = ReplyLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], c.progress);
    EXPECT_EQ(lines[5], "Can't output EXCEL file.");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(server.Calls().size(), static_cast<std::size_t>(c.call)) << "nothing called after the failure";
    EXPECT_EQ(PrinterBusy, 0);
    EXPECT_EQ(PendingRecordSearch, 0);
  }
}

// Eleven days never show the progress text; from twelve on it shows every
// eleventh day.
TEST_F(PeriodReportTest, ShowsProgressFromTwelveDaysOn) {
  RecordingServer server(kSpreadsheetProgId);
  server.FailAtCall(8 + 2 * 10 * 10 + 1);  // the first call of day 10
  Search(11);
  EXPECT_EQ(ReplyLines()[4], "");
}

// While a long export runs, the window handles the user's clicks: a guarded
// command chosen once the progress shows is refused as busy.
TEST_F(PeriodReportTest, CommandsDuringTheExportAreRefusedAsBusy) {
  bool clicked = false;
  QObject::connect(Form1->Memo1, &QPlainTextEdit::textChanged, [&clicked] {
    if (clicked || !Form1->Memo1->toPlainText().contains("Output EXCEL file")) return;
    clicked = true;
    QTimer::singleShot(0, [] { Choose("ReadFirmwareVersion"); });
  });
  Search(2000);
  EXPECT_TRUE(clicked);
  const LineList lines = ReplyLines();
  const auto busy = std::find(lines.begin(), lines.end(), "Printer is busy right now .");
  ASSERT_NE(busy, lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Finish outputing EXCEL file."), lines.begin() + 4);
  EXPECT_EQ(printer.ReceivedBytes().size(), 8u) << "only the search went out";
}

}  // namespace
