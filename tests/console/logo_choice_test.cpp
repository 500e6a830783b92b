// The logo pages: a click on a picture chooses that slot's file, which the
// check accepts (the page shows it) or refuses (the slot empties, a message).
#include <gmock/gmock.h>

#include <QTest>
#include <string>
#include <vector>

#include "console/logo.h"
#include "tests/support/bitmaps.h"
#include "tests/support/print_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Picture, page and variables of one slot.
struct Page {
  int slot;
  TImage* picture;
};

Page PageOf(int slot) { return {slot, slot == 1 ? Form1->Image1 : slot == 2 ? Form1->Image2 : Form1->Image3}; }

bool AllWhite(const QImage& bitmap) {
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixelColor(x, y) != Qt::white) return false;
    }
  }
  return true;
}

class LogoChoiceTest : public PrintTest {
 protected:
  // Shows the slot's page and clicks its picture, answering the dialog.
  void ClickPicture(int slot, std::optional<std::string> answer) {
    Scripted().fileAnswers.push_back(std::move(answer));
    Form1->PageControl1->setCurrentIndex(slot - 1);
    QTest::mouseClick(PageOf(slot).picture, Qt::LeftButton);
  }

  std::string Path(const char* name) const { return directory.Path() + "/" + name; }

  // A logo of 384 x rows with a black top row.
  std::string WriteLogo(const char* name, int rows) const {
    WriteBytes(Path(name), BitmapBytes({.width = 384, .height = rows, .black = [](int, int y) { return y == 0; }}));
    return Path(name);
  }
};

TEST_F(LogoChoiceTest, AnAcceptedFileBecomesTheSlotsLogoAndIsShown) {
  for (int slot : {1, 2, 3}) {
    SCOPED_TRACE(slot);
    const std::string file = WriteLogo("logo.bmp", 10 + slot);
    ClickPicture(slot, file);
    EXPECT_EQ(LogoSlotOf(slot).path, file);
    EXPECT_EQ(LogoSlotOf(slot).height, 10 + slot);
    const QImage& shown = PageOf(slot).picture->Picture().Bitmap();
    EXPECT_EQ(shown.size(), QSize(384, 10 + slot));
    EXPECT_EQ(shown.pixelColor(5, 0), Qt::black);
    EXPECT_EQ(shown.pixelColor(5, 1), Qt::white);
  }
  EXPECT_THAT(Scripted().messages, IsEmpty());
  ASSERT_EQ(Scripted().fileRequests.size(), 3u);
  EXPECT_EQ(Scripted().fileRequests[0].kind, FileDialogKind::OpenPicture);
  EXPECT_EQ(Scripted().fileRequests[0].filter, "Bitmaps(*.bmp)|*.bmp");
  // One dialog for the three pages offers the name last chosen on any.
  EXPECT_EQ(Scripted().fileRequests[2].fileName, Path("logo.bmp"));
}

// A file and the message of the test that it fails, for slot 1 and for the
// other two.
struct RefusalCase {
  const char* name;
  std::vector<std::uint8_t> bytes;  // empty: no file at all
  const char* slot1;
  const char* others;
  const char* file = "refused.bmp";
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"Missing", {}, "Open file error ! Please try again!", "Open file error !"},
    {"NotABitmap", {'G', 'I', 'F', '8', '9', 'a'}, "File not BMP format ! Please try again!",
     "File not BMP format ! Please try again!"},
    {"NarrowerThan384", BitmapBytes({.width = 300, .height = 5, .bitsPerPixel = 24}),
     "BMP width not 384 pixel ! Please try again!", "BMP width not 384 pixel ! Please try again!"},
    {"FourBitsPerPixel", BitmapBytes({.bitsPerPixel = 4}), "BMP not mono color ! Please try again!",
     "BMP not mono color ! Please try again!"},
    {"Compressed", BitmapBytes({.compression = 1}), "BMP have compression ! Please try again!",
     "BMP have compression ! Please try again!"},
    {"342Rows", BitmapBytes({.height = 342}), "Sizes too large over 16K ! Please try again!",
     "Sizes too large over 16K ."},
    // A ticket-format file could not hold its name on one line.
    {"ALogoWhoseNameHoldsALineBreak", BitmapBytes({.height = 2}), "Open file error ! Please try again!",
     "Open file error !", "two\nlines.bmp"},
};

class LogoRefusalTest : public LogoChoiceTest, public ::testing::WithParamInterface<RefusalCase> {};

// The slot had a logo; the refused file empties it and blanks its picture,
// prompt and all, before the message.
TEST_P(LogoRefusalTest, EmptiesTheSlotBlanksThePictureAndSaysWhy) {
  const RefusalCase& c = GetParam();
  for (int slot : {1, 2, 3}) {
    SCOPED_TRACE(slot);
    ClickPicture(slot, WriteLogo("kept.bmp", 4));
    Scripted().messages.clear();
    if (!c.bytes.empty()) WriteBytes(Path(c.file), c.bytes);
    bool whiteWhenShown = false;
    Scripted().whileMessageShown = [&] { whiteWhenShown = AllWhite(PageOf(slot).picture->Picture().Bitmap()); };
    ClickPicture(slot, Path(c.file));
    EXPECT_EQ(LogoSlotOf(slot).path, "");
    EXPECT_THAT(Scripted().messages, ElementsAre(slot == 1 ? c.slot1 : c.others));
    EXPECT_TRUE(whiteWhenShown);
    Scripted().whileMessageShown = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LogoRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoChoiceTest, ARefusalAtTheSizeTestLeavesTheFilesHeight) {
  WriteBytes(Path("tall.bmp"), BitmapBytes({.height = 342}));
  ClickPicture(2, Path("tall.bmp"));
  EXPECT_EQ(LogoHeight2, 342);
  EXPECT_EQ(LogoPath2, "");
}

TEST_F(LogoChoiceTest, CancellingTheDialogChangesNothing) {
  const std::string file = WriteLogo("logo.bmp", 7);
  ClickPicture(3, file);
  const QImage shown = Form1->Image3->Picture().Bitmap();
  ClickPicture(3, std::nullopt);
  EXPECT_EQ(LogoPath3, file);
  EXPECT_EQ(LogoHeight3, 7);
  EXPECT_EQ(Form1->Image3->Picture().Bitmap(), shown);
  EXPECT_THAT(Scripted().messages, IsEmpty());
  // At start, the prompt stays.
  const QImage prompt = Form1->Image1->Picture().Bitmap();
  ClickPicture(1, std::nullopt);
  EXPECT_EQ(Form1->Image1->Picture().Bitmap(), prompt);
  EXPECT_EQ(LogoPath1, "");
}

// The check reads only the header; a file that passes it but holds no
// picture raises the loader's error, and the slot keeps the file.
TEST_F(LogoChoiceTest, AnAcceptedFileThatCannotBeShownIsReportedByTheLoader) {
  std::vector<std::uint8_t> header = BitmapBytes({.height = 5});
  header.resize(34);
  WriteBytes(Path("header-only.bmp"), header);
  ClickPicture(1, Path("header-only.bmp"));
  EXPECT_THAT(Scripted().messages, ElementsAre("Bitmap image is not valid"));
  EXPECT_EQ(LogoPath1, Path("header-only.bmp"));
  EXPECT_EQ(LogoHeight1, 5);
}

}  // namespace
