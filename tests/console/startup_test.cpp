// The main program's start, About box and end.
#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "console/about_box.h"
#include "console/logo.h"
#include "link/serial_port.h"
#include "preview/preview_window.h"
#include "tests/support/print_fixture.h"
#include "tests/support/started_program.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

namespace {

using StartupTest = PrintTest;

class StartupWithoutCommIniTest : public PrintTest {
 protected:
  // Starts the program with comm.ini absent.
  StartupWithoutCommIniTest() : PrintTest(CommIni::Missing) {}
};

class StartupWithUnreadableCommIniTest : public PrintTest {
 protected:
  // Starts with comm.ini set up as CommIni::Folder, the case the test below calls unreadable.
  StartupWithUnreadableCommIniTest() : PrintTest(CommIni::Folder) {}
};

class StartupWithFifoCommIniTest : public PrintTest {
 protected:
  // Starts with a FIFO at comm.ini; see the test below.
  StartupWithFifoCommIniTest() : PrintTest(CommIni::Fifo) {}
};

// What FormCreate leaves, however comm.ini came out.
void ExpectStartState() {
  EXPECT_TRUE(Form1->GroupBox4->isHidden());
  EXPECT_TRUE(Form1->GroupBox5->isHidden());
  EXPECT_FALSE(Form1->CheckBox4->isEnabled());
  EXPECT_TRUE(Form1->CheckBox4->Checked());
  EXPECT_FALSE(Form1->Timer2->Enabled());
  EXPECT_FALSE(Form1->Timer3->Enabled());
  EXPECT_STREQ(PortName, "COM1");
  EXPECT_STREQ(PortSettings, "38400,N,8,1");
  EXPECT_EQ(PortHandle, comm::kNoHandle);
  EXPECT_EQ(LogoPath1 + LogoPath2 + LogoPath3, "");
  // Each of the three logo images must be 340 by 300 with a white corner at (5, 5). It must also
  // have more than 50 dark pixels in the 150 by 16 band at x 110–259, y 140–155 (2400 pixels),
  // where the prompt is drawn.
  for (TImage* image : {Form1->Image1, Form1->Image2, Form1->Image3}) {
    const QImage& bitmap = image->Picture().Bitmap();
    ASSERT_EQ(bitmap.size(), QSize(340, 300));
    EXPECT_EQ(bitmap.pixelColor(5, 5), Qt::white);
    int dark = 0;
    for (int y = 140; y < 156; ++y) {
      for (int x = 110; x < 260; ++x) dark += bitmap.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 50) << "no prompt on " << image->objectName().toStdString();
  }
  // The PC clock stands at 7 May 2013 in these tests.
  for (TDateTimePicker* picker : {Form1->DateTimePicker1, Form1->DateTimePicker2}) {
    // Only year, month and day are compared, so the time of day in the pickers does not matter.
    const DateParts date = DecodeDate(picker->Date());
    EXPECT_EQ((std::array{date.year, date.month, date.day}), (std::array{2013, 5, 7}))
        << picker->objectName().toStdString();
  }
}

TEST_F(StartupTest, FormCreateLeavesTheWindowReadyForAPortChoice) {
  EXPECT_TRUE(Scripted().messages.empty());
  ExpectStartState();
  EXPECT_EQ(Form1->Caption(), "Orvik Printer Tool (V2.0.7)");
  EXPECT_EQ(Form1->ComboBox1->currentText().toStdString(), "Select");
  // The port list has nine entries, and the last one is "COM 9".
  ASSERT_EQ(Form1->ComboBox1->count(), 9);
  EXPECT_EQ(Form1->ComboBox1->itemText(8).toStdString(), "COM 9");
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  EXPECT_EQ(Form1->Memo1->Lines.Count(), 0);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_FALSE(AboutBox->Visible());
}

TEST_F(StartupWithoutCommIniTest, AMissingCommIniIsReportedOnceAndStartUpGoesOn) {
  // The message appears exactly once, and choosing a port afterwards still opens it.
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot open file comm.ini"));
  ExpectStartState();
  ChoosePort(3);
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", ""));
}

TEST_F(StartupWithUnreadableCommIniTest, AnUnreadableCommIniIsReportedAsMissingAndStartUpGoesOn) {
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot open file comm.ini"));
  ExpectStartState();
  ChoosePort(3);
  EXPECT_THAT(Lines(), ElementsAre("COM3  open now", ""));
}

// A FIFO that no program writes is not waited for.
TEST_F(StartupWithFifoCommIniTest, AFifoAtCommIniIsReportedAsMissingAndStartUpGoesOn) {
  // The test fails if opening comm.ini blocked waiting for a writer.
  EXPECT_FALSE(commIniFifo->ReaderWaited()) << "the start waited for a writer";
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot open file comm.ini"));
  ExpectStartState();
}

TEST_F(StartupTest, AboutIsOneModelessWindowThatOkHides) {
  QAction* about = Form1->findChild<QAction*>("N2");
  ASSERT_NE(about, nullptr);
  // Triggering twice must not create a second window: exactly one TAboutBox exists among the
  // top-level widgets, and none is modal.
  about->trigger();
  about->trigger();
  EXPECT_TRUE(AboutBox->Visible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  int aboutBoxes = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) aboutBoxes += dynamic_cast<TAboutBox*>(window) ? 1 : 0;
  EXPECT_EQ(aboutBoxes, 1);

  AboutBox->OKButton->click();
  EXPECT_FALSE(AboutBox->Visible());
  // After OK hides it, triggering again shows the same window.
  about->trigger();
  EXPECT_TRUE(AboutBox->Visible());
}

TEST_F(StartupTest, ClosingTheMainWindowEndsTheProcessAtOnce) {
  // EXPECT_EXIT runs the close in a child process. It requires exit code 0 and no "message box:"
  // text in the child's output.
  EXPECT_EXIT(Form1->close(), ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
}

TEST_F(StartupTest, ClosingWithAnOpenPortEndsTheProcessAtOnce) {
  // The port is open and a byte from the printer is in flight when the window closes, yet the
  // process still exits 0.
  EXPECT_EXIT(
      {
        ChoosePort(3);
        printer.Send({0x26});
        Form1->close();
      },
      ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
}

// The fake serial-number tool marks, in a file the parent names, that it ran.
void WriteFakeSerialNumberTool() {
  // The tool is a shell script named Quillo in the current directory, made executable just for the
  // owner.
  std::ofstream("Quillo") << "#!/bin/sh\ntouch \"$ZR40_TEST_STARTED\"\n";
  std::filesystem::permissions("Quillo", std::filesystem::perms::owner_all);
}

TEST_F(StartupTest, ReadWriteSerialNumberStartsTheToolAndCloses) {
  // The process that ends is a re-run of this test: it keeps the parent's name.
  const std::string started = directory.Path() + "/started";
  // Overwrite is off, so an existing value of the variable is kept rather than replaced.
  setenv("ZR40_TEST_STARTED", started.c_str(), 0);
  EXPECT_EXIT(
      {
        WriteFakeSerialNumberTool();
        Form1->findChild<QAction*>("ReadWriteSerialnumber1")->trigger();
      },
      ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
  // The tool may run after the child has exited, so this polls for the marker for up to 500 × 10
  // ms, that is 5 s.
  for (int i = 0; i < 500 && !QFile::exists(QString::fromStdString(started)); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(started)));
  // Removes the variable so later tests in this process do not see it.
  unsetenv("ZR40_TEST_STARTED");
}

// The real serial-number tool beside the main program in `folder`: the menu
// item starts it from the folder the main program runs in.
void ExpectTheMenuItemToStartTheRealToolIn(const std::string& folder) {
  std::filesystem::create_directories(folder);
  // StartedOnHandOver is given the tool's name, the folder and the trigger, and yields the started
  // tool's process id if one started.
  const std::optional<pid_t> quillo = StartedOnHandOver(
      "Quillo", folder, [] { Form1->findChild<QAction*>("ReadWriteSerialnumber1")->trigger(); });
  ASSERT_TRUE(quillo.has_value()) << "Quillo did not start";
  // canonical resolves the folder's path so it can be compared with the working directory reported
  // for the tool.
  EXPECT_EQ(WorkingDirectoryOf(*quillo), std::filesystem::canonical(folder));
  EndProcess(*quillo);
}

TEST_F(StartupTest, ReadWriteSerialNumberStartsTheRealTool) { ExpectTheMenuItemToStartTheRealToolIn(directory.Path()); }

TEST_F(StartupTest, ReadWriteSerialNumberStartsTheRealToolInAFolderBeyondAscii) {
  // A folder name with non-ASCII letters and a space.
  ExpectTheMenuItemToStartTheRealToolIn(directory.Path() + "/打印 工具");
}

// However the message loop comes to an end, the program ends with it, its
// port released, while the receive thread still runs.
TEST(PrintProgramTest, TheProcessEndsWhenTheLoopEndsWithoutTheMainWindowClosing) {
  // This test has no fixture: it makes its own working directory and emulator, and runs the whole
  // program through WinMain in a child process.
  TemporaryWorkingDirectory directory;
  PrinterEmulator printer{3};
  EXPECT_EXIT(
      {
        std::ofstream("comm.ini");
        // Unlike a quit, which closes the windows first, this ends the loop
        // alone.
        QTimer::singleShot(0, [] {
          // Scheduled with zero delay, this runs once the loop has started. It chooses a port
          // item, then ends the loop with exit code 0.
          ChooseComboItem(*Form1->ComboBox1, 2);
          QCoreApplication::exit(0);
        });
        WinMain();
      },
      ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
}

TEST_F(StartupTest, ReadWriteSerialNumberWithoutTheToolClosesSilently) {
  // With no Quillo in the directory, the menu item still exits the process with code 0 and shows
  // no message box.
  EXPECT_EXIT(Form1->findChild<QAction*>("ReadWriteSerialnumber1")->trigger(), ::testing::ExitedWithCode(0),
              Not(HasSubstr("message box:")));
}

}  // namespace
