// File names and texts beyond ASCII in the main program. Wherever a file name
// enters or leaves, the file that the user chose or named is the one read,
// written or started, and no other file appears; a text holds only what its
// 8-bit character set has.
#include <gmock/gmock.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/logo.h"
#include "link/period_report.h"
#include "platform/automation/automation.h"
#include "platform/shell/shell.h"
#include "tests/console/ready_printer_fixture.h"
#include "tests/support/bitmaps.h"
#include "tests/support/spreadsheet_state.h"
#include "tests/support/workbook_reader.h"

extern char** environ;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

struct Name {
  const char* label;
  const char* utf8;
};

void PrintTo(const Name& name, std::ostream* out) { *out << name.label; }

const Name kNames[] = {{"Accented", "café"}, {"Cyrillic", "Документы"}, {"Chinese", "打印"}};

// Each row y has its first 8 * (y + 1) dots black.
bool Steps(int x, int y) { return x < 8 * (y + 1); }

// Header and rows as the printer takes a logo of `rows` rows of Steps.
Bytes LogoTransferOf(std::uint8_t command, int rows) {
  Bytes bytes{0x1D, command, static_cast<std::uint8_t>(48 * rows), 0x00};
  for (int y = 0; y < rows; ++y) {
    Bytes row(48, 0x00);
    for (int x = 0; x < 8 * (y + 1); ++x) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

void WriteLogo(const std::string& path, int rows) {
  fs::create_directories(fs::path(path).parent_path());
  WriteBytes(path, BitmapBytes({.height = rows, .black = Steps, .palette = PaletteOrder::BlackFirst}));
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every file below the folder, sorted, but the program's comm.ini.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "comm.ini") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FileNameTest : public ReadyPrinterTest, public ::testing::WithParamInterface<Name> {
 protected:
  // The file of the test's name with the extension, in a folder of that
  // name: every part of its path beyond ASCII.
  std::string Named(const std::string& extension) const {
    const std::string name = GetParam().utf8;
    return directory.Path() + "/" + name + "/" + name + extension;
  }
  // The same path as a conversion through Latin-1 spells it ("caf\xE9",
  // "??"): a file there is what a reader of the wrong name would read.
  static std::string Latin1Spelling(const std::string& path) { return FromQString(QString::fromStdString(path)); }
};

TEST_P(FileNameTest, TheLogoCheckReadsTheChosenFile) {
  WriteLogo(Named(".bmp"), 3);
  WriteLogo(Latin1Spelling(Named(".bmp")), 2);
  EXPECT_EQ(CheckLogoFile(Named(".bmp"), 1), std::nullopt);
  EXPECT_EQ(LogoHeight1, 3);
}

TEST_P(FileNameTest, ThePictureLoadsTheChosenFile) {
  WriteLogo(Named(".bmp"), 3);
  WriteLogo(Latin1Spelling(Named(".bmp")), 2);
  Form1->Image1->Picture().LoadFromFile(Named(".bmp"));
  EXPECT_EQ(Form1->Image1->Picture().Height(), 3);
}

TEST_P(FileNameTest, TheLogoTransferSendsTheChosenFile) {
  WriteLogo(Named(".bmp"), 2);
  WriteLogo(Latin1Spelling(Named(".bmp")), 1);
  LogoSlotOf(1).path = Named(".bmp");
  Choose("SetLogo1");
  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Download logo1 finished .", "", ""));
  EXPECT_THAT(printer.ModelSnapshot().logos, ElementsAre(LogoTransferOf(0xF4, 2)));
}

// The file holds the logo's path as the file system's bytes, and a load finds
// that logo again.
TEST_P(FileNameTest, ATicketFormatIsSavedUnderTheNameGivenAndLoadsBack) {
  WriteLogo(Named(".bmp"), 3);
  Scripted().fileAnswers = {Named(".bmp"), Named(""), Named(".z40")};
  Form1->Image1Click(nullptr);
  Form1->Edit1->SetText("SAVED");
  Choose("SaveTicketFormat1");
  EXPECT_THAT(FilesBelow(directory.Path()), ElementsAre(Named(".bmp"), Named(".z40")));
  EXPECT_NE(FileBytes(Named(".z40")).find("\r\n" + Named(".bmp") + "\r\n"), std::string::npos);

  Choose("Logo11");
  Form1->Edit1->SetText("");
  std::string decoy = FileBytes(Named(".z40"));
  decoy.replace(decoy.find("SAVED"), 5, "DECOY");
  fs::create_directories(fs::path(Latin1Spelling(Named(".z40"))).parent_path());
  std::ofstream(Latin1Spelling(Named(".z40")), std::ios::binary) << decoy;
  Choose("LoadTicketFormat1");
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished.", "Load finished."));
  EXPECT_EQ(Form1->Edit1->Text(), "SAVED");
  EXPECT_EQ(LogoSlotOf(1).path, Named(".bmp"));
  EXPECT_EQ(Form1->Image1->Picture().Height(), 3);
}

TEST_P(FileNameTest, AWorkbookIsSavedUnderTheNameGiven) {
  ResetSpreadsheetServer();
  fs::create_directories(fs::path(Named("")).parent_path());
  const Variant application = CreateOleObject(kSpreadsheetProgId);
  const Variant book = application.OlePropertyGet("Workbooks").OleFunction("Add");
  book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1).OlePropertyGet("Cells", 1, 1).OlePropertySet("Value", "Coin-In");
  book.OleFunction("SaveAs", Named(".xls"), kWorkbookNormalFormat);
  application.OleFunction("Quit");
  EXPECT_THAT(FilesBelow(directory.Path()), ElementsAre(Named(".xls")));
  const ReadWorkbook read = ReadWithFreexl(Named(".xls"));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.cells.at({0, 0}), ReadValue(std::string("Coin-In")));
}

// The other program is started from the current directory, as the menu item
// and the serial-number tool's close do.
TEST_P(FileNameTest, TheProgramInTheCurrentDirectoryIsStarted) {
  const std::string marker = directory.Path() + "/started";
  fs::create_directories(fs::path(Named("")).parent_path());
  std::ofstream(Named("")) << "#!/bin/sh\ntouch '" << marker << "'\n";
  fs::permissions(Named(""), fs::perms::owner_all);
  fs::current_path(fs::path(Named("")).parent_path());
  EXPECT_EQ(GetCurrentDir(), fs::path(Named("")).parent_path().string());
  EXPECT_TRUE(shell::StartProgram(GetCurrentDir() + "/" + GetParam().utf8));
  fs::current_path(directory.Path());
  EXPECT_TRUE(RunUntil([&] { return fs::exists(marker); }, 10s));
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.label); });

// Through the window and the program's own file dialogs, as a person does.
class NamesInUseTest : public ReadyPrinterTest {
 protected:
  const QtFileDialogsInstalled fileDialogs;
};

TEST_F(NamesInUseTest, ALogoFromAFolderBeyondAsciiIsChosenThroughItsPictureAndDownloaded) {
  const std::string logo = directory.Path() + "/Müller/Logos/logo.bmp";
  WriteLogo(logo, 2);
  QTabBar* logoTabs = Form1->PageControl1->tabBar();
  QTest::mouseClick(logoTabs, Qt::LeftButton, {}, logoTabs->tabRect(0).center());
  {
    FileDialogAnswer answer(QString::fromStdString(logo));
    QTest::mouseClick(Form1->Image1, Qt::LeftButton);
    EXPECT_TRUE(answer.answered);
  }
  EXPECT_THAT(Scripted().messages, IsEmpty());
  EXPECT_EQ(LogoSlotOf(1).path, logo);
  EXPECT_EQ(Form1->Image1->Picture().Height(), 2);

  Choose("SetLogo1");
  ASSERT_TRUE(AwaitEnd(3));
  EXPECT_THAT(NewLines(), ElementsAre("Download logo1 finished .", "", ""));
  EXPECT_THAT(printer.ModelSnapshot().logos, ElementsAre(LogoTransferOf(0xF4, 2)));
}

TEST_F(NamesInUseTest, ADesignSavedInAFolderBeyondAsciiLoadsBack) {
  const QString folder = QString::fromStdString(directory.Path()) + "/Документы";
  fs::create_directory(folder.toStdString());
  QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
  QTest::keyClicks(Form1->Edit1, "WELCOME");
  {
    FileDialogAnswer answer(folder + "/design");
    Choose("SaveTicketFormat1");
    EXPECT_TRUE(answer.answered);
  }
  EXPECT_THAT(FilesBelow(directory.Path()), ElementsAre(folder.toStdString() + "/design.z40"));
  Form1->Edit1->SetText("");
  FileDialogAnswer answer(folder + "/design.z40");
  Choose("LoadTicketFormat1");
  EXPECT_TRUE(answer.answered);
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished.", "Load finished."));
  EXPECT_EQ(Form1->Edit1->Text(), "WELCOME");
}

// "€" and "打" have no 8-bit form: typed or pasted, they go nowhere; "é£"
// goes out as the bytes of its letters.
TEST_F(NamesInUseTest, TheCoinTextTakesOnlyWhatItsCharacterSetHas) {
  QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
  for (const char* text : {"€", "打"}) {
    TypeText(*Form1->Edit1, QString::fromUtf8(text));
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
  }
  EXPECT_EQ(Form1->Edit1->Text(), "");
  TypeText(*Form1->Edit1, QString::fromUtf8("é£"));
  Choose("SetCoin");
  ASSERT_TRUE(AwaitEnd(2));
  ASSERT_EQ(printer.ModelSnapshot().formatBlocks.size(), 1u);
  const Bytes block = printer.ModelSnapshot().formatBlocks[0];
  EXPECT_THAT(Bytes(block.begin() + 5, block.begin() + 9), ElementsAre(0x01, 0x02, 0xE9, 0xA3));
}

// A run of this test from a copy of its program in another folder, whose
// program file lies there: set in that run's environment.
constexpr const char* kProgramFolderRun = "ZR40_PROGRAM_FOLDER_RUN";

// Runs the current test again from a link to this test program in `folder`
// (a copy where no link can be made); returns whether that run passed.
bool PassesWithItsProgramIn(const fs::path& folder) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path program = folder / self.filename();
  std::error_code error;
  fs::create_hard_link(self, program, error);
  if (error) fs::copy_file(self, program);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::string path = program.string();
  char* argv[] = {path.data(), filter.data(), nullptr};
  setenv(kProgramFolderRun, "1", 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
  unsetenv(kProgramFolderRun);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The record search's workbook lands in the program's own folder, whatever
// that folder is called, and reads back in both readers.
TEST_F(NamesInUseTest, ARecordSearchIsExportedIntoAProgramFolderBeyondAscii) {
  const char* report = "2014-09-18_10-30-00_ZR40_Report.xls";
  if (std::getenv(kProgramFolderRun) != nullptr) {
    ResetSpreadsheetServer();
    ReportApplication = Variant();
    printer.WithModel([](PrinterEmulator::Model& m) {
      m.recordReport.status.reset();
      m.recordReport.decimals = 2;
      m.recordReport.days = {{1250, 500000, 30, 7}};
    });
    SetCurrentTime(LocalTimeAt(2014, 9, 18, 10, 30, 0));
    QTest::mouseClick(Form1->findChild<TButton*>("Button4"), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(Lines(), "Finish outputing EXCEL file.") == 1; }, 30s));
    EXPECT_THAT(Scripted().messages, IsEmpty());
    return;
  }
  const fs::path folder = fs::path(directory.Path()) / "打印 工具";
  fs::create_directory(folder);
  ASSERT_TRUE(PassesWithItsProgramIn(folder));
  for (const ReadWorkbook& read : {ReadWithFreexl(folder / report), ReadWithXlrd(folder / report)}) {
    EXPECT_EQ(read.error, "");
    EXPECT_THAT(read.sheetNames, ElementsAre("PERIOD REPORT"));
    EXPECT_EQ(read.cells.size(), 11u);
    EXPECT_EQ(read.cells.at({3, 0}), ReadValue(12.5));
    EXPECT_EQ(read.cells.at({11, 0}), ReadValue(std::string("   -- Serial Number : 123456789012 --")));
  }
}

}  // namespace
