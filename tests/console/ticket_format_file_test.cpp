// Other_Functions > "Save  Ticket  Format  As.." and "Load  Ticket  Format",
// against a design file written by hand (fixtures/design.z40).
#include <gmock/gmock.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "console/logo.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "platform/vcl/forms.h"
#include "tests/support/bitmaps.h"
#include "tests/support/print_fixture.h"
#include "tests/support/unwritten_fifo.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The lines of a file whose every line ends in CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// What each line of the file holds, by designer name, in file order; the
// logo lines are the slots' paths.
std::vector<std::string> FileLineNames() {
  std::vector<std::string> names = {"RadioGroup91", "Edit11",    "Edit12",    "Edit13",    "Edit14",    "CheckBox1",
                                    "CheckBox2",    "CheckBox3", "CheckBox4", "LogoPath1", "LogoPath2", "LogoPath3"};
  for (const DesignerLineSpec& line : kDesignerLines) names.push_back(line.textName);
  for (const DesignerLineSpec& line : kDesignerLines) {
    names.push_back(line.sizeName);
    names.push_back(line.heightName);
    names.push_back(line.kindName);
  }
  return names;
}

int LogoSlotNamed(const std::string& name) { return name.rfind("LogoPath", 0) == 0 ? name.back() - '0' : 0; }

std::string ValueOf(const std::string& name) {
  if (const int slot = LogoSlotNamed(name)) return LogoSlotOf(slot).path;
  if (const auto* group = Form1->findChild<TRadioGroup*>(QString::fromStdString(name))) {
    return std::to_string(group->ItemIndex());
  }
  if (const auto* edit = Form1->findChild<TEdit*>(QString::fromStdString(name))) return edit->Text();
  return Form1->findChild<TCheckBox*>(QString::fromStdString(name))->Checked() ? "1" : "0";
}

// Sets a control as the user would; a logo is chosen on its page.
void SetValue(const std::string& name, const std::string& value) {
  if (const int slot = LogoSlotNamed(name)) {
    if (value.empty()) return;
    Scripted().fileAnswers.push_back(value);
    const TNotifyEvent pickers[] = {Bind(Form1, &TForm1::Image1Click), Bind(Form1, &TForm1::Image2Click),
                                    Bind(Form1, &TForm1::Image3Click)};
    pickers[slot - 1](nullptr);
  } else if (auto* group = Form1->findChild<TRadioGroup*>(QString::fromStdString(name))) {
    group->SetItemIndex(std::stoi(value));
  } else if (auto* edit = Form1->findChild<TEdit*>(QString::fromStdString(name))) {
    edit->SetText(value);
  } else {
    Form1->findChild<TCheckBox*>(QString::fromStdString(name))->SetChecked(value == "1");
  }
}

// The value of every control that the file stores, in file order.
std::vector<std::string> StoredValues() {
  std::vector<std::string> values;
  for (const std::string& name : FileLineNames()) values.push_back(ValueOf(name));
  return values;
}

// Everything the file and its handlers could change: the stored values, the
// logo heights and pictures, and what the kind handlers and "Symbol" set.
std::vector<std::string> WindowState() {
  std::vector<std::string> state = StoredValues();
  for (int slot : {1, 2, 3}) state.push_back(std::to_string(LogoSlotOf(slot).height));
  for (TImage* picture : {Form1->Image1, Form1->Image2, Form1->Image3}) {
    const QImage& bitmap = picture->Picture().Bitmap();
    const std::string_view bits(reinterpret_cast<const char*>(bitmap.constBits()), bitmap.sizeInBytes());
    state.push_back(std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height()) + " " +
                    std::to_string(std::hash<std::string_view>{}(bits)));
  }
  for (const DesignerLineSpec& entry : kDesignerLines) {
    const DesignerLine line = DesignerPage(entry.page)[entry.row - 1];
    state.push_back(std::to_string(line.text->isHidden()) + std::to_string(line.size->isEnabled()) +
                    std::to_string(line.height->isEnabled()) + line.caption->Caption());
  }
  state.push_back(std::to_string(Form1->RadioGroup91->isEnabled()) + std::to_string(Form1->RadioGroup92->isEnabled()));
  return state;
}

// Counts every change the program makes to an edit, a check box or a radio
// group of the main window while it lives, whether or not the control has a
// handler.
class ChangeCount {
 public:
  // The controls' classes have no meta-objects of their own, so they are
  // told apart by their C++ types.
  ChangeCount() {
    for (QObject* control : Form1->findChildren<QObject*>()) {
      if (auto* group = dynamic_cast<TRadioGroup*>(control)) Count(group->OnClick);
      if (auto* box = dynamic_cast<TCheckBox*>(control)) Count(box->OnClick);
      if (auto* edit = dynamic_cast<TEdit*>(control)) Count(edit->OnChange);
    }
  }
  ~ChangeCount() {
    for (auto& [event, handler] : handlers_) *event = handler;
  }
  ChangeCount(const ChangeCount&) = delete;
  ChangeCount& operator=(const ChangeCount&) = delete;

  int changes = 0;

 private:
  void Count(TNotifyEvent& event) {
    handlers_.emplace_back(&event, event);
    event = [this, handler = event](TObject* sender) {
      ++changes;
      if (handler) handler(sender);
    };
  }
  std::vector<std::pair<TNotifyEvent*, TNotifyEvent>> handlers_;
};

class TicketFormatFileTest : public PrintTest {
 protected:
  TicketFormatFileTest() {
    // The logos that the hand-written file names, beside it.
    WriteBytes(Path("logo1.bmp"), BitmapBytes({.height = 4}));
    WriteBytes(Path("logo3.bmp"), BitmapBytes({.height = 6}));
  }

  std::string Path(const std::string& name) const { return directory.Path() + "/" + name; }

  static std::vector<std::string> FixtureLines() { return CrLfLines(FileBytes(ZR40_FIXTURES "/design.z40")); }

  static void Choose(const char* item) { Form1->findChild<TMenuItem*>(item)->trigger(); }

  static void Save(const std::string& answer) {
    Scripted().fileAnswers.push_back(answer);
    Choose("SaveTicketFormat1");
  }
  static void Load(const std::string& answer) {
    Scripted().fileAnswers.push_back(answer);
    Choose("LoadTicketFormat1");
  }
  // Writes the lines as a file and loads it.
  void LoadLines(const std::vector<std::string>& lines) {
    std::ofstream file(Path("edited.z40"), std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    file.close();
    Load(Path("edited.z40"));
  }
};

TEST_F(TicketFormatFileTest, TheSavedBytesAreTheHandWrittenFile) {
  const std::vector<std::string> names = FileLineNames();
  const std::vector<std::string> lines = FixtureLines();
  ASSERT_EQ(lines.size(), 132u);
  for (std::size_t n = 0; n < names.size(); ++n) SetValue(names[n], lines[n]);
  Scripted() = ScriptedDialogs();
  Save(Path("saved"));
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished."));
  EXPECT_EQ(FileBytes(Path("saved.z40")), FileBytes(ZR40_FIXTURES "/design.z40"));
  ASSERT_EQ(Scripted().fileRequests.size(), 1u);
  EXPECT_EQ(Scripted().fileRequests[0].kind, FileDialogKind::Save);
  EXPECT_EQ(Scripted().fileRequests[0].filter, "Zr-40KT Files(*.z40)|*.z40");
}

TEST_F(TicketFormatFileTest, TheHandWrittenFileLoadsIntoTheControls) {
  LogoPath2 = "kept.bmp";
  LogoHeight2 = 9;
  Load(ZR40_FIXTURES "/design.z40");
  EXPECT_THAT(Scripted().messages, ElementsAre("Load finished."));
  std::vector<std::string> expected = FixtureLines();
  expected[10] = "kept.bmp";  // an empty logo line leaves the slot as it is
  EXPECT_EQ(StoredValues(), expected);
  EXPECT_EQ(Form1->Edit17->Text(), "A text longer than 24 characters");
  EXPECT_EQ(LogoHeight1, 4);
  EXPECT_EQ(LogoHeight2, 9);
  EXPECT_EQ(LogoHeight3, 6);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap().size(), QSize(384, 4));
  EXPECT_EQ(Form1->Image3->Picture().Bitmap().size(), QSize(384, 6));
  ASSERT_EQ(Scripted().fileRequests.size(), 1u);
  EXPECT_EQ(Scripted().fileRequests[0].kind, FileDialogKind::Open);
  EXPECT_EQ(Scripted().fileRequests[0].filter, "ZR-40KT Files(*.z40)|*.z40");

  // The handlers ran: every line shows its kind, and "Symbol", unchecked,
  // disabled the 18-symbol picker.
  for (const DesignerLineSpec& entry : kDesignerLines) {
    SCOPED_TRACE(entry.kindName);
    const DesignerLine line = DesignerPage(entry.page)[entry.row - 1];
    const int kind = line.kind->ItemIndex();
    EXPECT_EQ(line.text->isHidden(), kind > 0);
    EXPECT_EQ(line.size->isEnabled(), kind <= 0 || kind == 4 || kind == 6);
    EXPECT_EQ(line.height->isEnabled(), kind != 5);
  }
  EXPECT_EQ(Form1->Label18->Caption(), "Not used");
  EXPECT_FALSE(Form1->RadioGroup92->isEnabled());
}

TEST_F(TicketFormatFileTest, SavingAndLoadingAgainChangesNothing) {
  const std::vector<std::string> names = FileLineNames();
  const std::vector<std::string> lines = FixtureLines();
  for (std::size_t n = 0; n < names.size(); ++n) SetValue(names[n], lines[n]);
  Save(Path("design.z40"));
  const std::vector<std::string> before = WindowState();
  {
    ChangeCount count;
    Load(Path("design.z40"));
    EXPECT_EQ(count.changes, 0);
  }
  EXPECT_EQ(WindowState(), before);

  // Loaded twice, the second time finds every value in place.
  Load(ZR40_FIXTURES "/design.z40");
  ChangeCount count;
  Load(ZR40_FIXTURES "/design.z40");
  EXPECT_EQ(count.changes, 0);
  EXPECT_THAT(Scripted().messages, ElementsAre("Save finished.", "Load finished.", "Load finished.", "Load finished."));
}

TEST_F(TicketFormatFileTest, TheTwentySymbolPickersItemIsStoredAlsoWhenTheOtherIsLive) {
  SymbolSetKnown(false);
  Form1->RadioGroup91->SetItemIndex(3);
  Form1->RadioGroup92->SetItemIndex(11);
  Save(Path("design.z40"));
  EXPECT_EQ(CrLfLines(FileBytes(Path("design.z40")))[0], "3");
}

// A change to the hand-written file and what the controls then hold.
struct LineCase {
  const char* name;
  std::size_t line;
  const char* value;
  const char* control;
  std::string expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineValueTest : public TicketFormatFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineValueTest, ARestoredLineGivesItsControl) {
  const LineCase& c = GetParam();
  std::vector<std::string> lines = FixtureLines();
  lines[c.line] = c.value;
  LoadLines(lines);
  EXPECT_EQ(ValueOf(c.control), c.expected);
  EXPECT_THAT(Scripted().messages, ElementsAre("Load finished."));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineValueTest,
    ::testing::Values(LineCase{"KindBeyondTheItemsIsSecurity", 44, "9", "RadioGroup20", "6"},
                      LineCase{"KindMinusOneIsNone", 44, "-1", "RadioGroup20", "-1"},
                      LineCase{"SizeWithLeadingBlank", 42, " 1", "RadioGroup1", "1"},
                      LineCase{"CheckTrueUnchecks", 5, "true", "CheckBox1", "0"},
                      LineCase{"CheckBlankOneUnchecks", 7, " 1", "CheckBox3", "0"},
                      LineCase{"MultiplierTextAsItStands", 1, "abcd9", "Edit11", "abcd9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind group left with no item keeps the look its line had.
TEST_F(TicketFormatFileTest, AKindWithNoItemLeavesTheLineAsItWas) {
  Form1->RadioGroup20->SetItemIndex(static_cast<int>(LineKind::Logo2));
  std::vector<std::string> lines = FixtureLines();
  lines[44] = "-1";
  LoadLines(lines);
  EXPECT_TRUE(Form1->Edit1->isHidden());
  EXPECT_FALSE(Form1->RadioGroup1->isEnabled());
  EXPECT_EQ(Form1->Label14->Caption(), "Print Logo2");
}

TEST_F(TicketFormatFileTest, TheDecimalsCheckSpeaksMidLoadAndTheLoadGoesOn) {
  std::vector<std::string> lines = FixtureLines();
  lines[4] = "7";
  std::string multiplierWhenShown;
  bool noteFlagWhenShown = false;
  Scripted().whileMessageShown = [&] {
    if (!Scripted().messages.empty() && Scripted().messages.back() == "Load finished.") return;
    multiplierWhenShown = Form1->Edit13->Text();
    noteFlagWhenShown = Form1->CheckBox2->Checked();
  };
  LoadLines(lines);
  EXPECT_THAT(Scripted().messages, ElementsAre("The floating-point too large (0~3).", "Load finished."));
  EXPECT_EQ(multiplierWhenShown, "25") << "line 3 comes before";
  EXPECT_TRUE(noteFlagWhenShown) << "line 6 comes after";
  EXPECT_EQ(Form1->Edit14->Text(), "7");
  EXPECT_EQ(StoredValues(), lines);
}

// A file that stops the load at a line: the lines before it stay restored,
// the later ones keep their values, and there is no "Load finished.".
struct StopCase {
  const char* name;
  std::function<void(std::vector<std::string>& lines, const std::string& folder)> edit;
  std::string message;         // "%s" stands for the folder
  std::size_t restoredBefore;  // the first line whose control keeps its value
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public TicketFormatFileTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, TheLoadStopsAtTheLineWithItsError) {
  const StopCase& c = GetParam();
  std::vector<std::string> lines = FixtureLines();
  c.edit(lines, directory.Path());
  const std::vector<std::string> before = StoredValues();
  ChangeCount count;
  LoadLines(lines);
  std::string message = c.message;
  if (const std::size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, directory.Path());
  EXPECT_THAT(Scripted().messages, ElementsAre(message));
  const std::vector<std::string> after = StoredValues();
  for (std::size_t n = 0; n < after.size(); ++n) {
    EXPECT_EQ(after[n], n < c.restoredBefore ? lines[n] : before[n]) << "line " << n;
  }
  if (c.restoredBefore == 0) {
    EXPECT_EQ(count.changes, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StopTest,
    ::testing::Values(
        StopCase{"OneLineShort", [](auto& lines, const auto&) { lines.pop_back(); }, "List index out of bounds (131)",
                 131},
        StopCase{"Empty", [](auto& lines, const auto&) { lines.clear(); }, "List index out of bounds (0)", 0},
        StopCase{"SymbolNotANumber", [](auto& lines, const auto&) { lines[0] = "abc"; },
                 "'abc' is not a valid integer value", 0},
        StopCase{"KindNotANumber", [](auto& lines, const auto&) { lines[77] = "2x"; },
                 "'2x' is not a valid integer value", 77},
        // The decimals check raises after the text is in place.
        StopCase{"DecimalsNotANumber", [](auto& lines, const auto&) { lines[4] = "x"; },
                 "'x' is not a valid integer value", 5},
        // The check reads only the header; the picture cannot be loaded.
        StopCase{"LogoWithoutPixels",
                 [](auto& lines, const std::string& folder) {
                   std::vector<std::uint8_t> header = BitmapBytes({.height = 5});
                   header.resize(34);
                   WriteBytes(folder + "/header-only.bmp", header);
                   lines[10] = folder + "/header-only.bmp";
                 },
                 "Bitmap image is not valid", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicketFormatFileTest, LinesAfterTheLastAreIgnored) {
  std::vector<std::string> lines = FixtureLines();
  lines.insert(lines.end(), {"abc", "", "-7"});
  LoadLines(lines);
  EXPECT_THAT(Scripted().messages, ElementsAre("Load finished."));
  EXPECT_EQ(StoredValues(), std::vector(lines.begin(), lines.begin() + 132));
}

// A file that the check refuses and the loader's words for it, "#" standing
// for the slot.
struct LogoRefusal {
  const char* name;
  std::vector<std::uint8_t> bytes;  // empty: no file at all
  std::string message;
};

void PrintTo(const LogoRefusal& c, std::ostream* os) { *os << c.name; }

class LogoRefusalTest : public TicketFormatFileTest, public ::testing::WithParamInterface<LogoRefusal> {};

// The slot keeps the logo it had, its height too, and the load goes on.
TEST_P(LogoRefusalTest, TheSlotKeepsItsLogoAndTheLoadGoesOn) {
  const LogoRefusal& c = GetParam();
  if (!c.bytes.empty()) WriteBytes(Path("refused.bmp"), c.bytes);
  WriteBytes(Path("kept.bmp"), BitmapBytes({.height = 3}));
  const TImage* pictures[] = {Form1->Image1, Form1->Image2, Form1->Image3};
  for (int slot : {1, 2, 3}) {
    SCOPED_TRACE(slot);
    LogoSlotOf(slot).path = Path("kept.bmp");
    LogoSlotOf(slot).height = 3;
    Form1->RadioGroup79->SetItemIndex(0);
    const QImage kept = pictures[slot - 1]->Picture().Bitmap();
    std::vector<std::string> lines = FixtureLines();
    lines[9] = lines[10] = lines[11] = "";
    lines[8 + slot] = Path("refused.bmp");
    Scripted().messages.clear();
    LoadLines(lines);
    std::string message = c.message;
    message.replace(message.find('#'), 1, std::to_string(slot));
    EXPECT_THAT(Scripted().messages, ElementsAre(message, "Load finished."));
    EXPECT_EQ(LogoSlotOf(slot).path, Path("kept.bmp"));
    EXPECT_EQ(LogoSlotOf(slot).height, 3);
    EXPECT_EQ(pictures[slot - 1]->Picture().Bitmap(), kept);
    EXPECT_EQ(Form1->RadioGroup79->ItemIndex(), std::stoi(lines[127])) << "restored after the logos";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LogoRefusalTest,
    ::testing::Values(
        LogoRefusal{"Missing", {}, "Can't find logo# ."},
        LogoRefusal{"NotABitmap", {'G', 'I', 'F', '8', '9', 'a'}, "Logo# not BMP format ."},
        LogoRefusal{"NarrowerThan384", BitmapBytes({.width = 300, .height = 5, .bitsPerPixel = 24}),
                    "Logo# width not 384 pixel ."},
        LogoRefusal{"FourBitsPerPixel", BitmapBytes({.bitsPerPixel = 4}), "Logo# not mono color ."},
        LogoRefusal{"Compressed", BitmapBytes({.compression = 1}), "Logo# have compression ."},
        LogoRefusal{"342Rows", BitmapBytes({.height = 342}), "Logo# sizes too large over 16K ."}),
    [](const auto& info) { return std::string(info.param.name); });

// The file may not grow beyond 16 bytes, so the save fails after the file was
// opened, whoever runs the test.
TEST_F(TicketFormatFileTest, AFailedSaveKeepsTheFileAndSaysSo) {
  const std::string old = "old design\r\n";
  std::ofstream(Path("design.z40"), std::ios::binary) << old;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit small{16, before.rlim_max};
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Save(Path("design.z40"));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot create file " + Path("design.z40")));
  EXPECT_EQ(FileBytes(Path("design.z40")), old);
}

// Every value is one line of the file: a logo path that held a line break
// would shift the lines after it, so no file is written.
TEST_F(TicketFormatFileTest, AValueWithALineBreakIsNotSaved) {
  const std::string old = "old design\r\n";
  std::ofstream(Path("design.z40"), std::ios::binary) << old;
  LogoSlotOf(2).path = Path("two\nlines.bmp");
  Save(Path("design.z40"));
  EXPECT_THAT(Scripted().messages, ElementsAre("Cannot create file " + Path("design.z40")));
  EXPECT_EQ(FileBytes(Path("design.z40")), old);
}

// Missing, a folder, or a FIFO that no program writes, which the load does
// not wait for.
TEST_F(TicketFormatFileTest, AFileThatCannotBeReadRestoresNothing) {
  std::filesystem::create_directory(Path("folder.z40"));
  const UnwrittenFifo fifo(Path("fifo.z40"));
  const std::vector<std::string> before = WindowState();
  for (const std::string& name : {Path("missing.z40"), Path("folder.z40"), fifo.Path()}) {
    SCOPED_TRACE(name);
    Scripted().messages.clear();
    Load(name);
    EXPECT_THAT(Scripted().messages, ElementsAre("Cannot open file " + name));
    EXPECT_EQ(WindowState(), before);
  }
  EXPECT_FALSE(fifo.ReaderWaited()) << "the load waited for a writer";
}

TEST_F(TicketFormatFileTest, CancelledDialogsDoNothing) {
  const std::vector<std::string> before = WindowState();
  Scripted().fileAnswers.push_back(std::nullopt);
  Choose("SaveTicketFormat1");
  Scripted().fileAnswers.push_back(std::nullopt);
  Choose("LoadTicketFormat1");
  EXPECT_THAT(Scripted().messages, IsEmpty());
  EXPECT_EQ(WindowState(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 3) << "comm.ini and the logos";
}

}  // namespace
