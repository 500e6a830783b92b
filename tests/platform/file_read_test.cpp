// The class library's readers of files take regular files only, and never
// wait for what stands in a file's place.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"
#include "tests/support/bitmaps.h"
#include "tests/support/qt_test.h"
#include "tests/support/unwritten_fifo.h"

namespace {

struct Reader {
  const char* name;
  std::function<void(const std::string& fileName)> read;
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

const Reader kReaders[] = {
    {"StringList", [](const std::string& fileName) { TStringList().LoadFromFile(fileName); }},
    {"Picture",
     [](const std::string& fileName) {
       QWidget parent;
       TImage(&parent).Picture().LoadFromFile(fileName);
     }},
};

// What stands at the name a reader is given.
enum class Entry { Fifo, Folder, Device };

std::string NameOf(Entry entry) {
  switch (entry) {
    case Entry::Fifo: return "Fifo";
    case Entry::Folder: return "Folder";
    case Entry::Device: return "Device";
  }
  return "";
}

void PrintTo(Entry entry, std::ostream* out) { *out << NameOf(entry); }

class NotARegularFileTest : public ::testing::TestWithParam<std::tuple<Reader, Entry>> {
 protected:
  TemporaryWorkingDirectory directory;
};

// A FIFO that no program writes would hold the reader until one does; a
// device such as /dev/null reads as an empty file.
TEST_P(NotARegularFileTest, IsAnOpenErrorAtOnce) {
  const auto& [reader, entry] = GetParam();
  std::optional<UnwrittenFifo> fifo;
  std::string name = "/dev/null";
  if (entry == Entry::Fifo) name = fifo.emplace(directory.Path() + "/fifo.z40").Path();
  if (entry == Entry::Folder) {
    name = directory.Path() + "/folder.z40";
    std::filesystem::create_directory(name);
  }
  try {
    reader.read(name);
    ADD_FAILURE() << "read";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + name);
  } catch (const Exception& error) {
    ADD_FAILURE() << error.Message();
  }
  if (fifo) {
    EXPECT_FALSE(fifo->ReaderWaited()) << "the open waited for a writer";
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, NotARegularFileTest,
                         ::testing::Combine(::testing::ValuesIn(kReaders),
                                            ::testing::Values(Entry::Fifo, Entry::Folder, Entry::Device)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + NameOf(std::get<1>(info.param));
                         });

// A symbolic link is followed: what counts is the file it leads to.
TEST(FileForReadingTest, OpensARegularFileAlsoThroughALink) {
  TemporaryWorkingDirectory directory;
  WriteBytes("logo.bmp", BitmapBytes({.height = 2}));
  std::filesystem::create_symlink("logo.bmp", "link.bmp");
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("folder", "link-to-folder");
  EXPECT_TRUE(FileForReading("link.bmp").IsOpen());
  EXPECT_EQ(ReadFileContents("link.bmp"), ReadFileContents("logo.bmp"));
  EXPECT_FALSE(FileForReading("link-to-folder").IsOpen());
  EXPECT_FALSE(FileForReading("missing").IsOpen());
}

}  // namespace
