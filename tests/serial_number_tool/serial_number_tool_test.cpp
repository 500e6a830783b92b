// The serial-number tool's window, its COM choice, its receive idle timer and
// its close.
#include <gmock/gmock.h>
#include <termios.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/serial_number_tool/tool_fixture.h"
#include "tests/support/port_writes.h"
#include "tests/support/started_program.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

namespace {

using SerialNumberToolTest = ToolTest;

// The hidden log's lines as Memo1 holds them; a fresh window has a single empty line, and each
// opened port adds its own line and a blank after it.
std::vector<std::string> Log() { return MemoLines(*Form1->Memo1); }

// Geometry is relative to the parent widget, so the buttons, the entry and Label2 are placed
// within GroupBox1 and not within the window.
QRect Place(const QWidget* control) { return control->geometry(); }

TEST_F(SerialNumberToolTest, TheWindowIsLaidOutAsDesigned) {
  EXPECT_EQ(Form1->Caption(), "Printer Serial Number Tool  V2.0");
  EXPECT_EQ(Form1->pos(), QPoint(354, 128));
  EXPECT_EQ(Form1->font().family().toStdString(), "MS Sans Serif");

  EXPECT_EQ(Form1->Label1->Caption(), "COM:");
  EXPECT_EQ(Place(Form1->Label1).topLeft(), QPoint(8, 10));
  EXPECT_EQ(Place(Form1->ComboBox1).topLeft(), QPoint(48, 8));
  EXPECT_EQ(Form1->ComboBox1->width(), 81);
  EXPECT_EQ(Form1->ComboBox1->currentText().toStdString(), "Select");
  // Nine items, "COM 1" at index 0 through "COM 9" at index 8, which is why ChoosePort(n) picks
  // index n - 1.
  ASSERT_EQ(Form1->ComboBox1->count(), 9);
  EXPECT_EQ(Form1->ComboBox1->itemText(0).toStdString(), "COM 1");
  EXPECT_EQ(Form1->ComboBox1->itemText(8).toStdString(), "COM 9");

  EXPECT_EQ(Form1->GroupBox1->title().toStdString(), "Read/Write Serial Number");
  EXPECT_EQ(Place(Form1->GroupBox1), QRect(8, 40, 449, 73));
  EXPECT_EQ(Form1->Button1->parentWidget(), Form1->GroupBox1);
  EXPECT_EQ(Place(Form1->Button1), QRect(16, 24, 81, 33));
  EXPECT_EQ(Form1->Button1->text().toStdString(), "Read");
  EXPECT_EQ(Place(Form1->Button2), QRect(112, 24, 81, 33));
  EXPECT_EQ(Form1->Button2->text().toStdString(), "Write");
  EXPECT_EQ(Place(Form1->Edit1), QRect(208, 24, 145, 27));
  EXPECT_EQ(Form1->Edit1->font().pixelSize(), 16);
  EXPECT_EQ(Form1->Edit1->palette().color(QPalette::Text), Qt::blue);
  EXPECT_EQ(Place(Form1->Label2).topLeft(), QPoint(360, 31));
  EXPECT_EQ(Form1->Label2->Caption(), "");
  EXPECT_EQ(Form1->Label2->palette().color(QPalette::WindowText), Qt::red);

  EXPECT_EQ(Form1->GroupBox2->title().toStdString(), "<Note>");
  EXPECT_EQ(Place(Form1->GroupBox2), QRect(8, 120, 449, 65));
  EXPECT_EQ(Form1->Label3->Caption(), "1.Turn Dip switch to Gildra Mode");
  EXPECT_EQ(Place(Form1->Label3).topLeft(), QPoint(40, 16));
  EXPECT_EQ(Form1->Label4->Caption(), "2.Then Reset");
  EXPECT_EQ(Place(Form1->Label4).topLeft(), QPoint(40, 40));
  // Memo1 takes no part in the layout that a user sees, but Log() still reads its text.
  EXPECT_FALSE(Form1->Memo1->isVisible());
  EXPECT_THAT(Log(), ElementsAre(""));

  // Labels, groups and the entry in bold Times; buttons and the port box in
  // the window's font.
  for (const QWidget* control : std::initializer_list<const QWidget*>{Form1->Label1, Form1->Label2, Form1->Label3,
                                                                      Form1->GroupBox1, Form1->GroupBox2, Form1->Edit1}) {
    EXPECT_EQ(control->font().family().toStdString(), "Times New Roman") << control->objectName().toStdString();
    EXPECT_TRUE(control->font().bold()) << control->objectName().toStdString();
  }
  for (const QWidget* control : std::initializer_list<const QWidget*>{Form1->Button1, Form1->ComboBox1}) {
    EXPECT_EQ(control->font(), Form1->font()) << control->objectName().toStdString();
  }
  // Each label is wide enough for its caption in its own font.
  for (const TLabel* label : {Form1->Label1, Form1->Label3, Form1->Label4}) {
    // The width is measured with each label's own bold Times font, not the window's font.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->Caption();
  }

  // The fixture records this interval before it sets the timer to a day, so 100 is the interval
  // the window was designed with.
  EXPECT_EQ(designedTimerInterval, 100);
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(SerialNumberToolTest, FormCreateSetsTheLineAndLeavesThePortClosed) {
  // Creating the form only fills in the settings string; the name stays null and the handle stays
  // kNoHandle until a port is chosen.
  EXPECT_STREQ(PortSettings, "2400,N,8,1");
  EXPECT_EQ(PortOpen, 0);
  EXPECT_EQ(PortName, nullptr);
  EXPECT_EQ(PortHandle, comm::kNoHandle);
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  EXPECT_TRUE(Scripted().messages.empty());
}

TEST_F(SerialNumberToolTest, ChoosingAnExistingPortOpensItAt2400N81Once) {
  ChoosePort(2);
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  EXPECT_EQ(PortOpen, 1);
  EXPECT_STREQ(PortName, "COM2");
  EXPECT_THAT(Log(), ElementsAre("", "COM2  open now", ""));
  // A handle above 2 is a real descriptor beyond stdin, stdout and stderr, so tcgetattr can read
  // its line settings.
  ASSERT_GT(PortHandle, 2);
  termios settings{};
  ASSERT_EQ(tcgetattr(PortHandle, &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), B2400);
  // A clear CSTOPB bit means one stop bit, the "1" in "2400,N,8,1".
  EXPECT_EQ(settings.c_cflag & CSTOPB, 0u);

  // A second OpenPort keeps the handle it has and adds no further log line, so the port is opened
  // once per run.
  const comm::Handle open = PortHandle;
  OpenPort();
  EXPECT_EQ(PortHandle, open);
  EXPECT_THAT(Log(), ElementsAre("", "COM2  open now", ""));
}

TEST_F(SerialNumberToolTest, ChoosingAMissingPortLeavesReadAndWriteWithoutEffect) {
  ChoosePort(5);
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
  EXPECT_EQ(PortOpen, 0);
  // A port that cannot be opened leaves kInvalidHandle, which is not the kNoHandle of a port never
  // chosen.
  EXPECT_EQ(PortHandle, comm::kInvalidHandle);
  EXPECT_THAT(Log(), ElementsAre("", ""));

  // The entry and the status are filled in beforehand so the test can show that Read leaves them
  // as they are when no port is open.
  Form1->Edit1->SetText("201305070042");
  Form1->Label2->SetCaption("finish writing");
  ClearPortWrites();
  Form1->Button1->click();
  EXPECT_EQ(Entry(), "201305070042");
  EXPECT_EQ(Status(), "finish writing");
  EXPECT_EQ(PendingReadSerialNumber, 0);
  Form1->Button2->click();
  // Write with no port open still clears the status, but it sets no flag and does not start the
  // timer.
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(PendingWriteSerialNumber, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  // No bytes went to any port, whether by Read or by Write.
  EXPECT_TRUE(PortWrites().empty());
  EXPECT_TRUE(Scripted().messages.empty());
}

// Only a real choice opens a port: the wheel, typed text left behind and an
// index outside the nine ports change nothing.
TEST_F(SerialNumberToolTest, OnlyAChoiceOfAPortOpensIt) {
  // The wheel, text typed and then left by moving the focus to the entry, and a direct Select call
  // with index -1 each leave the box enabled and the port unopened.
  TurnWheelOver(*Form1->ComboBox1);
  TypeIntoComboBox(*Form1->ComboBox1, "COM 2");
  Form1->Edit1->setFocus();
  Form1->ComboBox1->setCurrentIndex(-1);
  Form1->ComboBox1Select(Form1->ComboBox1);
  EXPECT_TRUE(Form1->ComboBox1->isEnabled());
  EXPECT_EQ(PortName, nullptr);
  EXPECT_EQ(PortHandle, comm::kNoHandle);
  EXPECT_THAT(Log(), ElementsAre(""));

  TypeIntoComboBox(*Form1->ComboBox1, "COM 2");
  // Return after the typed text counts as a choice, and the port opens.
  QTest::keyClick(Form1->ComboBox1, Qt::Key_Return);
  EXPECT_EQ(PortOpen, 1);
  EXPECT_FALSE(Form1->ComboBox1->isEnabled());
}

// The limit drops what has been gathered and stops the timer; the flags and
// the tick count stay, so the next request's first tick ends its wait too.
TEST_F(SerialNumberToolTest, ThirtyTicksWithoutABurstDropThePartialReply) {
  // Twenty bytes are gathered while a read waits: 29 ticks keep them, and the 30th tick drops
  // them.
  ReceiveCount = 20;
  PendingReadSerialNumber = 1;
  Form1->Timer1->SetEnabled(true);
  Tick(29);
  EXPECT_EQ(ReceiveCount, 20);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  Tick(1);
  EXPECT_EQ(ReceiveCount, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(PendingReadSerialNumber, 1);
  EXPECT_EQ(ReceiveIdleTicks, 30u);

  // ReceiveIdleTicks is not reset, so the 31st tick is already past the limit and drops these 5
  // bytes at once.
  ReceiveCount = 5;
  Form1->Timer1->SetEnabled(true);
  Tick(1);
  EXPECT_EQ(ReceiveCount, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(ReceiveIdleTicks, 31u);
}

TEST_F(SerialNumberToolTest, ClosingWithoutAPortEndsTheProcessAtOnce) {
  // EXPECT_EXIT runs the close in a child process; exit code 0 with no "message box:" in its
  // output means that no dialog was shown.
  EXPECT_EXIT(Form1->close(), ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
}

TEST_F(SerialNumberToolTest, ClosingWithAnOpenPortEndsTheProcessAtOnce) {
  // One byte is sent before the close, so the receive thread has input when the window goes.
  EXPECT_EXIT(
      {
        ChoosePort(2);
        printer.Send({0x00});
        Form1->close();
      },
      ::testing::ExitedWithCode(0), Not(HasSubstr("message box:")));
}

// The real main program beside the tool in `folder`: closing the tool starts
// it from the folder the tool runs in.
void ExpectClosingToStartTheRealMainProgramIn(const std::string& folder) {
  // StartedOnHandOver gives the pid of the "Print" process that is started while the lambda runs;
  // an empty comm.ini is written to the working directory before the close.
  std::filesystem::create_directories(folder);
  const std::optional<pid_t> print = StartedOnHandOver("Print", folder, [] {
    std::ofstream("comm.ini");
    Form1->close();
  });
  ASSERT_TRUE(print.has_value()) << "Print did not start";
  EXPECT_EQ(WorkingDirectoryOf(*print), std::filesystem::canonical(folder));
  // The started program is ended here so that it does not outlive the test.
  EndProcess(*print);
}

TEST_F(SerialNumberToolTest, ClosingStartsTheRealMainProgram) { ExpectClosingToStartTheRealMainProgramIn(directory.Path()); }

TEST_F(SerialNumberToolTest, ClosingStartsTheRealMainProgramInAFolderBeyondAscii) {
  // A folder name with Chinese characters and a space checks that the path reaches the started
  // program intact.
  ExpectClosingToStartTheRealMainProgramIn(directory.Path() + "/打印 工具");
}

}  // namespace
