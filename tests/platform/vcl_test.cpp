// The class-library behaviours the programs rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"
#include "tests/support/bitmaps.h"
#include "tests/support/local_time.h"
#include "tests/support/qt_test.h"

using ::testing::ElementsAre;

namespace {

class VclTest : public ::testing::Test {
 protected:
  void SetUp() override { Scripted() = ScriptedDialogs(); }
  QWidget parent;
};

// An edit, a check box and a radio group that count their handlers' runs.
class ChangeCountTest : public VclTest {
 protected:
  ChangeCountTest() {
    edit.OnChange = [this](TObject*) { ++edits; };
    box.OnClick = [this](TObject*) { ++checks; };
    group.SetItems({"a", "b", "c"});
    group.OnClick = [this](TObject* sender) {
      EXPECT_EQ(sender, &group);
      ++radios;
    };
  }
  TEdit edit{&parent};
  TCheckBox box{&parent};
  TRadioGroup group{&parent};
  int edits = 0, checks = 0, radios = 0;
};

// A value the program writes runs the handler as the user's change does, and
// only when the value really changes.
TEST_F(ChangeCountTest, ProgrammaticChangesRunTheHandlerOnlyOnARealChange) {
  edit.SetText("");
  box.SetChecked(false);
  group.SetItemIndex(-1);
  EXPECT_EQ(edits + checks + radios, 0);

  edit.SetText("12");
  edit.SetText("12");
  box.SetChecked(true);
  box.SetChecked(true);
  group.SetItemIndex(1);
  group.SetItemIndex(1);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(radios, 1);
}

TEST_F(ChangeCountTest, UserChangesRunTheSameHandlers) {
  parent.show();
  QTest::keyClicks(&edit, "ab");
  box.click();
  group.findChildren<QAbstractButton*>()[2]->click();
  group.findChildren<QAbstractButton*>()[2]->click();

  EXPECT_EQ(edits, 2);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(radios, 1);
  EXPECT_EQ(group.ItemIndex(), 2);
}

TEST_F(VclTest, RadioGroupIndexRules) {
  struct Case {
    int set;
    int expected;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 3}, Case{99, 3}, Case{-1, -1}, Case{-7, -1}}) {
    TRadioGroup group(&parent);
    group.SetItems({"a", "b", "c", "d"});
    group.SetItemIndex(1);
    group.SetItemIndex(c.set);
    EXPECT_EQ(group.ItemIndex(), c.expected) << "set " << c.set;
    int checked = 0;
    for (auto* button : group.findChildren<QAbstractButton*>()) checked += button->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, c.expected < 0 ? 0 : 1) << "set " << c.set;
  }
}

// A line that the memo does not have, the next one included, is not written.
TEST_F(VclTest, MemoPutReplacesALineAndIgnoresAllBeyondTheLast) {
  TMemo memo(&parent);
  EXPECT_EQ(memo.Lines.Count(), 0);
  memo.Lines.Add("one");
  memo.Lines.Add("");
  memo.Lines.Add("three");
  memo.Lines.Put(1, "two");
  memo.Lines.Put(3, "next");
  memo.Lines.Put(5, "beyond");
  memo.Lines.Put(-1, "before");
  EXPECT_THAT(MemoLines(memo), ElementsAre("one", "two", "three"));
  EXPECT_EQ(memo.Lines[3], "");
  EXPECT_EQ(memo.toPlainText().toStdString(), "one\ntwo\nthree\n");

  memo.Lines.Clear();
  memo.Lines.Put(0, "in a cleared memo");
  memo.Lines.Put(1, "beyond a cleared memo");
  EXPECT_EQ(memo.Lines.Count(), 0);
  memo.Lines.Add("first");
  memo.Lines.Put(0, "replaced");
  EXPECT_THAT(MemoLines(memo), ElementsAre("replaced"));
}

TEST_F(VclTest, MemoLinesFollowWhatTheUserTyped) {
  TMemo memo(&parent);
  memo.Lines.Add("line");
  QTextCursor cursor = memo.textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("typed");
  EXPECT_THAT(MemoLines(memo), ElementsAre("line", "typed"));
  memo.Lines.Add("next");
  EXPECT_THAT(MemoLines(memo), ElementsAre("line", "typed", "next"));
}

TEST_F(VclTest, MaxLengthLimitsTypingOnly) {
  TEdit edit(&parent);
  edit.SetMaxLength(4);
  parent.show();
  QTest::keyClicks(&edit, "123456");
  EXPECT_EQ(edit.Text(), "1234");

  edit.SetText("a text longer than the limit");
  EXPECT_EQ(edit.Text(), "a text longer than the limit");
  edit.end(false);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.Text(), "a text longer than the limit");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.Text(), "a text longer than the limi");
}

// An edit's text is an 8-bit text: of what the user types, pastes or drops
// in, a character without a Latin-1 form is left out, and an insertion with
// nothing left changes nothing, a selection included. Latin-1 letters go in
// as the bytes of that set.
TEST_F(VclTest, EditsTakeOnlyCharactersOfTheirCharacterSet) {
  enum class By { Typing, Pasting };
  const struct {
    const char* what;
    By by;
    const char* inserted;  // UTF-8
    bool overSelection;    // replaces the "b" of "abc"
    std::string text;      // Latin-1
    int cursor;
  } cases[] = {
      {"the euro sign typed", By::Typing, "€", false, "abc", 3},
      {"a CJK letter typed", By::Typing, "打", false, "abc", 3},
      {"the euro sign pasted", By::Pasting, "€", false, "abc", 3},
      {"a CJK letter pasted", By::Pasting, "打", false, "abc", 3},
      {"a character beyond the BMP pasted", By::Pasting, "\U0001F600", false, "abc", 3},
      {"the euro sign pasted over a selection", By::Pasting, "€", true, "abc", 2},
      {"a paste with both kinds", By::Pasting, "x€y打z", false, "abcxyz", 6},
      {"a paste with both kinds over a selection", By::Pasting, "€x打", true, "axc", 2},
      {"Latin-1 letters typed", By::Typing, "é£ü", false, "abc\xE9\xA3\xFC", 6},
      {"Latin-1 letters pasted", By::Pasting, "é£ü", false, "abc\xE9\xA3\xFC", 6},
  };
  parent.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEdit edit(&parent);
    edit.SetMaxLength(24);
    edit.SetText("abc");
    edit.setFocus();
    if (c.overSelection) {
      edit.setSelection(1, 1);
    } else {
      edit.end(false);
    }
    const QString inserted = QString::fromUtf8(c.inserted);
    if (c.by == By::Typing) {
      TypeText(edit, inserted);
    } else {
      QApplication::clipboard()->setText(inserted);
      QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(edit.Text(), c.text);
    EXPECT_EQ(edit.cursorPosition(), c.cursor);
  }
}

// A paste into a single-line edit keeps what comes before its first line
// break, and what would make the text longer than the limit is cut off; a
// text the program writes is kept whole, however long.
TEST_F(VclTest, PastesKeepOneLineCutToFit) {
  const struct {
    const char* what;
    std::string text;  // the edit's text, the cursor at its end unless a selection is given
    int selectFrom, selectLength;
    const char* pasted;
    std::string result;
  } cases[] = {
      {"a CR LF", "", 0, 0, "ab\r\ncd", "ab"},
      {"an LF", "x", 0, 0, "ab\ncd\n", "xab"},
      {"a CR", "x", 0, 0, "ab\rcd", "xab"},
      {"a line break first", "x", 0, 0, "\r\ncd", "x"},
      {"a line break over a selection", "xyz", 1, 1, "ab\ncd", "xabz"},
      {"23 of 24 characters", std::string(23, 'a'), 0, 0, "bc", std::string(23, 'a') + "b"},
      {"24 of 24 characters", std::string(24, 'a'), 0, 0, "bc", std::string(24, 'a')},
      {"a selection replaced near the limit", std::string(22, 'a') + "xy", 22, 1, "bcd", std::string(22, 'a') + "by"},
      {"a paste of what follows the cursor", "ab", 1, 0, "bc", "abcb"},
  };
  parent.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEdit edit(&parent);
    edit.SetMaxLength(24);
    edit.SetText(c.text);
    edit.setFocus();
    if (c.selectLength > 0) {
      edit.setSelection(c.selectFrom, c.selectLength);
    } else if (c.selectFrom > 0) {
      edit.setCursorPosition(c.selectFrom);
    } else {
      edit.end(false);
    }
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), c.result);
  }
  TEdit edit(&parent);
  edit.SetMaxLength(24);
  const std::string written(40000, 'w');
  edit.SetText(written);
  EXPECT_EQ(edit.Text().size(), written.size());
  EXPECT_TRUE(edit.Text() == written);
}

// An error from a handler the user's action ran is shown and goes no
// further; one from a handler the program's write ran goes back to it.
TEST_F(VclTest, ErrorsFromHandlersReachTheExceptionDisplay) {
  TButton button(&parent);
  button.OnClick = [](TObject*) { StrToInt("12a"); };
  TCheckBox box(&parent);
  box.OnClick = [](TObject*) { throw std::runtime_error("not a class-library error"); };
  TEdit edit(&parent);
  edit.OnChange = [](TObject*) { throw EConvertError("from the handler"); };

  button.click();
  box.click();
  EXPECT_THAT(Scripted().messages,
              ElementsAre("'12a' is not a valid integer value", "not a class-library error"));
  EXPECT_THROW(edit.SetText("x"), EConvertError);
  EXPECT_EQ(edit.Text(), "x");
}

TEST_F(VclTest, ScriptedFileDialogsAnswerAndTheSaveDialogAddsItsExtension) {
  TSaveDialog save(nullptr);
  save.DefaultExt = "z40";
  save.Filter = "Zr-40KT Files(*.z40)|*.z40";
  Scripted().fileAnswers = {"/tmp/design", "/tmp/design.txt", std::nullopt};
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/design.z40");
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/design.txt");
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/design.txt");
  ASSERT_EQ(Scripted().fileRequests.size(), 3u);
  EXPECT_EQ(Scripted().fileRequests[2].kind, FileDialogKind::Save);
  EXPECT_EQ(Scripted().fileRequests[2].fileName, "/tmp/design.txt");

  ShowMessage("Save finished.");
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished."));
}

// A message shows a file name as the file system spells it and a text as the
// 8-bit character set does; the message's own bytes stay the name's and the
// text's.
TEST_F(VclTest, MessagesShowFileNamesAndTextsLegibly) {
  TemporaryWorkingDirectory dir;
  const std::string name = dir.Path() + "/Документы/打印 café.z40";
  TButton load(&parent);
  load.OnClick = [&](TObject*) { TStringList().LoadFromFile(name); };
  TButton save(&parent);
  save.OnClick = [&](TObject*) { TStringList().SaveToFile(name); };
  TButton convert(&parent);
  convert.OnClick = [](TObject*) { StrToInt("5\xE9"); };
  for (TButton* button : {&load, &save, &convert}) button->click();
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot open file " + name, "Cannot create file " + name,
                                               "'5é' is not a valid integer value"));
  EXPECT_EQ(EFOpenError("Cannot open file ", name).Message(), "Cannot open file " + name);
}

// The program's own file dialogs give the chosen name as the file system's
// bytes, and offer it again the next time in its folder.
TEST_F(VclTest, FileDialogsAnswerAndOfferNamesAsTheFileSystemSpellsThem) {
  TemporaryWorkingDirectory dir;
  const QString folder = QString::fromStdString(dir.Path()) + "/Документы";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QtFileDialogsInstalled qtDialogs;
  TSaveDialog save(nullptr);
  save.DefaultExt = "z40";
  save.Filter = "Zr-40KT Files(*.z40)|*.z40";
  {
    FileDialogAnswer answer(folder + "/打印");
    ASSERT_TRUE(save.Execute());
    EXPECT_TRUE(answer.answered);
  }
  EXPECT_EQ(save.FileName, folder.toStdString() + "/打印.z40");
  FileDialogAnswer again(folder + "/café.z40");
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(again.offeredFolder, folder);
  EXPECT_EQ(again.offeredName, "打印.z40");
  EXPECT_EQ(save.FileName, folder.toStdString() + "/café.z40");
}

// The list of file types shows each filter's name as the program gives it,
// once; the dialog still filters by the pattern.
TEST_F(VclTest, FileDialogsShowEachFiltersNameOnce) {
  const QtFileDialogsInstalled qtDialogs;
  TOpenPictureDialog open(nullptr);
  open.Filter = "Bitmaps(*.bmp)|*.bmp|All files|*.*";
  FileDialogAnswer answer(QDir::tempPath() + "/logo.bmp");
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(answer.shownFilters, QStringList({"Bitmaps(*.bmp)", "All files"}));
  EXPECT_EQ(answer.nameFilters, QStringList({"Bitmaps(*.bmp) (*.bmp)", "All files (*.*)"}));
}

TEST_F(VclTest, HandlersCanProcessMessagesInNestedLoops) {
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  bool posted = false;
  TButton button(&parent);
  button.OnClick = [&](TObject*) {
    QTimer::singleShot(0, [&] { posted = true; });
    timer.SetEnabled(true);
    while (!posted || ticks < 2) Application->HandleMessage();
    timer.SetEnabled(false);
  };
  button.click();
  EXPECT_TRUE(posted);
  EXPECT_GE(ticks, 2);
}

// The wait handles timer ticks and posted work as they come, and sleeps in
// between: it looks at its condition once a wake, where a wait that spun or
// polled on a short timer would look at it again and again.
TEST_F(VclTest, WaitUntilHandlesMessagesAndSleepsBetweenThem) {
  TTimer timer(nullptr);
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetEnabled(true);
  bool done = false;
  QTimer::singleShot(300, [&] { done = true; });
  int looks = 0;
  Application->WaitUntil([&] {
    ++looks;
    return done;
  });
  timer.SetEnabled(false);
  EXPECT_TRUE(done);
  EXPECT_GE(ticks, 5);
  // A tick or the end wakes it, with a few more events beside them.
  EXPECT_LE(looks, 2 * ticks + 10);

  // A condition that already holds returns at once, without a pass.
  int passes = 0;
  Application->WaitUntil([&] { return ++passes > 0; });
  EXPECT_EQ(passes, 1);
}

// A thread that hands one method to the main thread and frees itself.
class Courier : public TThread {
 public:
  // The method needs the main thread, so the thread cannot end before the
  // caller has its future.
  static std::future<void> Send(std::function<void()> method) { return (new Courier(std::move(method)))->finished_.get_future(); }

 protected:
  void Execute() override {
    FreeOnTerminate = true;
    Synchronize(method_);
    finished_.set_value();
  }

 private:
  explicit Courier(std::function<void()> method) : method_(std::move(method)) { Start(); }
  std::function<void()> method_;
  std::promise<void> finished_;
};

bool Ready(const std::future<void>& done) { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

TEST_F(VclTest, SynchronizeRunsOnTheMainThreadAndWaitsForTheMethod) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> methodReturned = false;
  std::future<void> done = Courier::Send([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    methodReturned = true;
  });
  ASSERT_TRUE(RunUntil([&] { return Ready(done); }));
  EXPECT_TRUE(methodReturned);
}

TEST_F(VclTest, SynchronizeIsServedInsideANestedLoopAndAModalBox) {
  std::atomic<int> served = 0;
  std::future<void> first, second;
  TButton button(&parent);
  button.OnClick = [&](TObject*) {
    first = Courier::Send([&] { ++served; });
    while (served < 1) Application->HandleMessage();
    // A real modal box: the thread's call is served by the box's own loop,
    // and the method then closes the box.
    second = Courier::Send([&] {
      ++served;
      QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
    });
    QMessageBox box(QMessageBox::NoIcon, "", "waiting", QMessageBox::Ok);
    box.exec();
  };
  button.click();
  EXPECT_EQ(served, 2);
  EXPECT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(VclTest, StrToIntTable) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"0", 0}, Case{"300", 300}, Case{"-1", -1}, Case{" 42", 42}, Case{"+7", 7},
                        Case{"$FF", 255}, Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}}) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
  for (const char* bad : {"", "-", "12a", "1 ", "2147483648", "$", "abc", "1.5"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(StringListTest, LoadsAtAnyLineEndAndSavesWithCrLf) {
  TemporaryWorkingDirectory dir;
  {
    std::ofstream("mixed.txt", std::ios::binary) << "a\r\nb\rc\nd\r\n\r\nlast";
  }
  TStringList list;
  list.LoadFromFile("mixed.txt");
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[2], "c");
  EXPECT_EQ(list[4], "");
  EXPECT_EQ(list[5], "last");
  list.SaveToFile("saved.txt");
  std::ifstream saved("saved.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "a\r\nb\r\nc\r\nd\r\n\r\nlast\r\n");
}

// Whatever stops a load or a save, the error is the class library's own.
TEST(StringListTest, ErrorsNameTheFileOrTheIndex) {
  TemporaryWorkingDirectory dir;
  std::filesystem::create_directory("folder.z40");
  TStringList list;
  // Missing, a folder, and a file that opens but fails to read.
  for (const char* name : {"comm.ini", "folder.z40", "/proc/self/mem"}) {
    try {
      list.LoadFromFile(name);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.Message(), std::string("Cannot open file ") + name);
    }
  }
  for (const char* name : {"no/such/folder/x.z40", "folder.z40"}) {
    try {
      list.SaveToFile(name);
      ADD_FAILURE() << name;
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), std::string("Cannot create file ") + name);
    }
  }
  list.Add("only");
  try {
    (void)list[131];
    ADD_FAILURE();
  } catch (const EStringListError& error) {
    EXPECT_EQ(error.Message(), "List index out of bounds (131)");
  }
}

// A save that fails half-way, here because the file may not grow beyond 16
// bytes, leaves the file as it was.
TEST(StringListTest, AFailedSaveKeepsTheOldFile) {
  TemporaryWorkingDirectory dir;
  {
    std::ofstream("design.z40", std::ios::binary) << "old\r\n";
  }
  TStringList list;
  for (int i = 0; i < 100; ++i) list.Add("a line that is longer than the limit");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit small{16, before.rlim_max};
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(list.SaveToFile("design.z40"), EFCreateError);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);
  std::ifstream saved("design.z40", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "a temporary file was left";
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(StringListTest, ASaveKeepsTheFilesPermissions) {
  TemporaryWorkingDirectory dir;
  using std::filesystem::perms;
  std::ofstream("design.z40") << "old\r\n";
  const perms chosen = perms::owner_read | perms::owner_write | perms::group_read;
  std::filesystem::permissions("design.z40", chosen);
  TStringList list;
  list.Add("new");
  list.SaveToFile("design.z40");
  EXPECT_EQ(FileText("design.z40"), "new\r\n");
  EXPECT_EQ(std::filesystem::status("design.z40").permissions(), chosen);

  const mode_t mask = umask(027);
  list.SaveToFile("fresh.z40");
  umask(mask);
  EXPECT_EQ(std::filesystem::status("fresh.z40").permissions(), chosen);
}

// The link stays a link, also one relative to its own folder, and the file it
// names gets the lines.
TEST(StringListTest, ASaveWritesThroughASymbolicLink) {
  TemporaryWorkingDirectory dir;
  std::filesystem::create_directories("links");
  std::filesystem::create_directories("store");
  std::ofstream("store/real.z40") << "old\r\n";
  std::filesystem::create_symlink("../store/real.z40", "links/design.z40");
  std::filesystem::create_symlink("design.z40", "links/again.z40");
  TStringList list;
  list.Add("new");
  list.SaveToFile("links/again.z40");
  EXPECT_TRUE(std::filesystem::is_symlink("links/again.z40"));
  EXPECT_TRUE(std::filesystem::is_symlink("links/design.z40"));
  EXPECT_EQ(FileText("store/real.z40"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("store"), {}), 1);

  std::filesystem::create_symlink("loop.z40", "loop.z40");
  EXPECT_THROW(list.SaveToFile("loop.z40"), EFCreateError);
}

// Saving over a file that may not be written fails, as writing it in place
// would. Returns 0 when it does, run without root's rights, which write any
// file.
int SaveOverAWriteProtectedFile() {
  if (geteuid() == 0 && setuid(65534) != 0) return 10;
  char folder[] = "/tmp/zr40-protected-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 11;
  const std::string file = std::string(folder) + "/design.z40";
  std::ofstream(file) << "old\r\n";
  chmod(file.c_str(), 0444);
  TStringList list;
  list.Add("new");
  int result = 0;
  try {
    list.SaveToFile(file);
    result = 1;
  } catch (const EFCreateError& error) {
    if (error.Message() != "Cannot create file " + file) result = 2;
  }
  if (FileText(file) != "old\r\n") result = 3;
  if (std::distance(std::filesystem::directory_iterator(folder), {}) != 1) result = 4;
  std::filesystem::remove_all(folder);
  return result;
}

TEST(StringListTest, AFileThatMayNotBeWrittenIsNotReplaced) {
  EXPECT_EXIT(std::_Exit(SaveOverAWriteProtectedFile()), ::testing::ExitedWithCode(0), "");
}

// In a folder that may not be written (a shared folder), a file that may be
// is saved in place; a save that fails then puts the old bytes back, and a
// new file there is refused. Returns 0 when all holds, run without root's
// rights, which write any folder.
int SaveInAFolderThatMayNotBeWritten() {
  if (geteuid() == 0 && setuid(65534) != 0) return 10;
  char folder[] = "/tmp/zr40-shared-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 11;
  const std::string file = std::string(folder) + "/design.z40";
  std::ofstream(file) << "old\r\n";
  chmod(folder, 0555);
  int result = 0;
  TStringList list;
  list.Add("new");
  try {
    list.SaveToFile(file);
  } catch (const EFCreateError&) {
    result = 1;
  }
  if (FileText(file) != "new\r\n") result = 2;

  for (int i = 0; i < 100; ++i) list.Add("a line that is longer than the limit");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const rlimit small{16, before.rlim_max};
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  try {
    list.SaveToFile(file);
    result = 3;
  } catch (const EFCreateError& error) {
    if (error.Message() != "Cannot create file " + file) result = 4;
  }
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);
  if (FileText(file) != "new\r\n") result = 5;

  try {
    list.SaveToFile(std::string(folder) + "/fresh.z40");
    result = 6;
  } catch (const EFCreateError&) {
  }
  if (std::distance(std::filesystem::directory_iterator(folder), {}) != 1) result = 7;
  chmod(folder, 0755);
  std::filesystem::remove_all(folder);
  return result;
}

TEST(StringListTest, AFileInAFolderThatMayNotBeWrittenIsSavedInPlace) {
  EXPECT_EXIT(std::_Exit(SaveInAFolderThatMayNotBeWritten()), ::testing::ExitedWithCode(0), "");
}

TEST_F(VclTest, PicturesLoadFromBitmapFiles) {
  TemporaryWorkingDirectory dir;
  WriteBytes("logo.bmp", BitmapBytes({.width = 384, .height = 3, .black = [](int x, int y) { return x == 5 && y == 0; }}));
  TImage image(&parent);
  image.Picture().LoadFromFile("logo.bmp");
  EXPECT_EQ(image.Picture().Width(), 384);
  EXPECT_EQ(image.Picture().Height(), 3);
  const QImage& bitmap = image.Picture().Bitmap();
  EXPECT_EQ(bitmap.pixelColor(5, 0), QColor(Qt::black));
  EXPECT_EQ(bitmap.pixelColor(4, 0), QColor(Qt::white));
  EXPECT_EQ(bitmap.pixelColor(5, 2), QColor(Qt::white));
}

// A form with automatic scrolling reaches as far as its controls do, and
// follows them when they move.
TEST_F(VclTest, AutoScrollCoversTheControlsAndFollowsThem) {
  TForm form(nullptr);
  form.EnableAutoScroll();
  form.SetClientSize(300, 200);
  auto* panel = new TPanel(form.Client());
  panel->setGeometry(8, 8, 240, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* area = form.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  panel->resize(240, 1000);
  EXPECT_TRUE(RunUntil([&] { return area->verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(form.Client()->height(), 1008);
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 1008 - area->viewport()->height());
  panel->resize(240, 30);
  EXPECT_TRUE(RunUntil([&] { return !area->verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(form.Client()->height(), area->viewport()->height());
}

// A hidden form keeps the state it is given for when it is shown; a shown
// form takes it at once; and the state it already has changes nothing.
TEST_F(VclTest, WindowStatesOfHiddenAndShownForms) {
  TForm form(nullptr);
  form.SetWindowState(wsMaximized);
  EXPECT_EQ(form.WindowState(), wsMaximized);
  EXPECT_FALSE(form.Visible());
  form.show();
  EXPECT_EQ(form.WindowState(), wsMaximized);
  for (TWindowState state : {wsMinimized, wsNormal, wsMaximized, wsMaximized, wsNormal}) {
    form.SetWindowState(state);
    EXPECT_EQ(form.WindowState(), state);
    EXPECT_TRUE(form.Visible());
  }
}

// A file that cannot be read is an open error, one that holds no bitmap an
// invalid graphic; a failed load keeps the picture it had.
TEST_F(VclTest, PictureLoadErrors) {
  TemporaryWorkingDirectory dir;
  WriteBytes("logo.bmp", BitmapBytes({.height = 2}));
  WriteBytes("empty.bmp", {});
  WriteBytes("png.bmp", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I', 'H', 'D', 'R'});
  std::filesystem::create_directory("folder.bmp");
  TImage image(&parent);
  image.Picture().LoadFromFile("logo.bmp");
  for (const char* name : {"missing.bmp", "folder.bmp", "/proc/self/mem"}) {
    try {
      image.Picture().LoadFromFile(name);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.Message(), std::string("Cannot open file ") + name);
    }
  }
  for (const char* name : {"empty.bmp", "png.bmp"}) EXPECT_THROW(image.Picture().LoadFromFile(name), EInvalidGraphic) << name;
  EXPECT_EQ(image.Picture().Height(), 2);
}

// A thread that ends at once and frees itself.
class ShortLived : public TThread {
 public:
  explicit ShortLived(std::function<void()> onTerminate) {
    OnTerminate = std::move(onTerminate);
    Start();
  }
  ~ShortLived() override { ++freed; }
  static inline std::atomic<int> freed = 0;

 protected:
  void Execute() override { FreeOnTerminate = true; }
};

TEST_F(VclTest, OnTerminateRunsOnTheMainThreadBeforeTheThreadFreesItself) {
  const auto mainThread = std::this_thread::get_id();
  const int freedBefore = ShortLived::freed;
  bool ran = false;
  new ShortLived([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(ShortLived::freed, freedBefore);
    ran = true;
  });
  ASSERT_TRUE(RunUntil([&] { return ran; }));
  ASSERT_TRUE(RunUntil([&] { return ShortLived::freed == freedBefore + 1; }));
}

TEST_F(VclTest, GaugeClampsAndShowsWholePercent) {
  TCGauge gauge(&parent);
  for (const auto& [set, shown] : {std::pair{50, 50}, {150, 100}, {-3, 0}, {99, 99}}) {
    gauge.SetProgress(set);
    EXPECT_EQ(gauge.PercentDone(), shown) << set;
  }
}

// The tick that is due when the timer is enabled again still comes at once:
// enabling did not start a fresh interval.
TEST_F(VclTest, TimerEnablingARunningTimerKeepsItsInterval) {
  TTimer timer(nullptr);
  timer.SetInterval(200);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetEnabled(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  timer.SetEnabled(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
}

const QColor kTeal(0x00, 0x80, 0x80);

// Whether the caption line of the drawn group shows the colour.
bool CaptionShows(TGroupBox& group, const QColor& colour) {
  const QImage drawn = group.grab().toImage();
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

TEST_F(VclTest, GroupCaptionIsTealWhileItsControlsKeepTheFormFont) {
  parent.setFont(DesignFont("Times New Roman", 13, true));
  TGroupBox group(&parent);
  group.setTitle("Record Search");
  group.setGeometry(0, 0, 200, 60);
  TLabel label(&group);
  label.SetCaption("Beginning Date");
  EXPECT_EQ(label.font(), parent.font());
  EXPECT_NE(label.palette().color(QPalette::WindowText), kTeal);
  EXPECT_TRUE(CaptionShows(group, kTeal));

  group.SetCaptionColor(Qt::black);
  EXPECT_FALSE(CaptionShows(group, kTeal));
  EXPECT_TRUE(CaptionShows(group, Qt::black));
}

TEST(FloatTextTest, IsTheShortestDecimalTextOfFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5"},          {5, "5"},   {0.1 + 0.2, "0.3"},  {1.0 / 3, "0.333333333333333"},
      {4294967295, "4294967295"}, {1e-12, "0.000000000001"}, {-2.25, "-2.25"}, {0, "0"},
      {123456789012345678.0, "123456789012346000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value), text) << value;
}

TEST(DateTest, ShortDatesAndThePickerShowTheWholeYear) {
  EXPECT_TRUE(ShortDateFormat().contains("yyyy")) << ShortDateFormat().toStdString();
  EXPECT_NE(DateToStr(EncodeDate(2013, 5, 31)).find("2013"), std::string::npos);
}

// Every pause between the printer's bytes lasts at least its length.
TEST(ClockTest, SleepUntilNeverEndsEarly) {
  for (const auto ahead : {std::chrono::microseconds(0), std::chrono::microseconds(100), std::chrono::microseconds(3000),
                           std::chrono::microseconds(10000)}) {
    const auto moment = std::chrono::steady_clock::now() + ahead;
    SleepUntil(moment);
    EXPECT_GE(std::chrono::steady_clock::now(), moment) << ahead.count() << " us";
  }
}

TEST(ClockTest, ASetClockIsWhatNowAndLocalTimeRead) {
  SetCurrentTime(LocalTimeAt(2013, 5, 7, 14, 3, 59));
  EXPECT_EQ(LocalTime().tm_sec, 59);
  const DateParts date = DecodeDate(Now());
  const TimeParts time = DecodeTime(Now());
  EXPECT_EQ((std::array{date.year, date.month, date.day, time.hour, time.minute, time.second}),
            (std::array{2013, 5, 7, 14, 3, 59}));
  SetCurrentTime(std::nullopt);
  EXPECT_LE(std::abs(CurrentTime() - std::time(nullptr)), 1);
}

}  // namespace
