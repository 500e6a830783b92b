// The check a bitmap file must pass to become a slot's logo.
#include "console/logo.h"

#include "tests/support/bitmaps.h"
#include "tests/support/unwritten_fifo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Indexes the names by the enum's underlying value, so their order must match the enumerators'
// order from zero on. Test names and failure messages then read "Width" rather than a number.
void PrintTo(LogoTest test, std::ostream* out) {
  constexpr std::array names{"Open", "Signature", "Width", "Colours", "Compression", "Size"};
  *out << names[static_cast<std::size_t>(test)];
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Works on a copy. A size below the length cuts the file short. A larger size would pad it with
// zero bytes.
Bytes Prefix(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// What the case puts at the path it checks.
enum class Entry { File, Nothing, Folder, Fifo };

// A `refused` of none means the check accepts the file.
struct FileCase {
  const char* name;
  Entry entry;
  Bytes bytes;
  std::optional<LogoTest> refused;
  // Left in the slot and in BmpDataSize; none: the values before the check.
  std::optional<std::int32_t> height = {};
  std::optional<std::uint32_t> dataSize = {};
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

const Bytes kPngStart{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I', 'H', 'D', 'R',
                      0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00};

// Each expected data size is 48 bytes a row times the rows read as unsigned 16 bits. For example,
// 341 gives 16368 and 342 gives 16416. A height of -1 reads as 65535, which gives 3145680. Cases
// refused before the size test keep both presets.
std::vector<FileCase> FileCases() {
  const Bytes logo = BitmapBytes({.width = 384, .height = 341});
  return {
      {"Tallest", Entry::File, logo, std::nullopt, 341, 16368},
      {"OneRow", Entry::File, BitmapBytes({.height = 1}), std::nullopt, 1, 48},
      {"OneRowTooMany", Entry::File, BitmapBytes({.height = 342}), LogoTest::Size, 342, 16416},
      // The rows are read as unsigned: a top-down file is far too tall.
      {"TopDownOneRow", Entry::File, BitmapBytes({.height = -1}), LogoTest::Size, 65535, 3145680},
      {"TopDownMostRows", Entry::File, BitmapBytes({.height = -32768}), LogoTest::Size, 32768, 1572864},
      {"TrueColourNarrow", Entry::File, BitmapBytes({.width = 300, .bitsPerPixel = 24}), LogoTest::Width},
      {"SixteenColours", Entry::File, BitmapBytes({.bitsPerPixel = 4}), LogoTest::Colours},
      {"Compressed", Entry::File, BitmapBytes({.compression = 1}), LogoTest::Compression},
      {"PngNamedBmp", Entry::File, kPngStart, LogoTest::Signature},
      {"Empty", Entry::File, {}, LogoTest::Signature},
      {"EndsBeforeCompression", Entry::File, Prefix(logo, 30), LogoTest::Compression},
      {"EndsBeforeColours", Entry::File, Prefix(logo, 20), LogoTest::Colours},
      {"EndsInWidth", Entry::File, Prefix(logo, 19), LogoTest::Width},
      {"Missing", Entry::Nothing, {}, LogoTest::Open},
      {"Folder", Entry::Folder, {}, LogoTest::Open},
      // Reading a FIFO that nobody writes would wait for ever.
      {"Fifo", Entry::Fifo, {}, LogoTest::Open},
  };
}

// Each case in a fresh folder, with every slot's height and BmpDataSize
// preset to values no file gives.
class LogoFileTest : public ::testing::TestWithParam<std::tuple<FileCase, int>> {
 protected:
  // mkdtemp rewrites the Xs in place, hence the writable buffer; a null result stops the test. The
  // three presets differ, so a height written to the wrong slot shows.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "logo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (int slot = 1; slot <= 3; ++slot) LogoSlotOf(slot).height = kPresetHeights[slot - 1];
    BmpDataSize = kPresetDataSize;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  static constexpr std::array<std::int32_t, 3> kPresetHeights{77, 78, 79};
  static constexpr std::uint32_t kPresetDataSize = 1234;

 private:
  std::filesystem::path folder_;
};

// Only the entry the case names is made at the path. For a FIFO, the object keeps it open for the
// whole check.
TEST_P(LogoFileTest, RefusesAtTheFirstFailedTestAndKeepsTheHeightOnceReached) {
  const auto& [c, slot] = GetParam();
  const std::string path = PathOf("logo.bmp");
  if (c.entry == Entry::File) WriteBytes(path, c.bytes);
  if (c.entry == Entry::Folder) std::filesystem::create_directory(path);
  std::optional<UnwrittenFifo> fifo;
  if (c.entry == Entry::Fifo) fifo.emplace(path);

  EXPECT_EQ(CheckLogoFile(path, slot), c.refused);
  if (fifo) {
    EXPECT_FALSE(fifo->ReaderWaited()) << "the check waited for a writer";
  }
  // The checked slot holds the case's height, or its preset where none is given; the other two
  // slots must keep their presets.
  for (int other = 1; other <= 3; ++other) {
    const std::int32_t preset = kPresetHeights[other - 1];
    EXPECT_EQ(LogoSlotOf(other).height, other == slot ? c.height.value_or(preset) : preset) << "slot " << other;
  }
  EXPECT_EQ(BmpDataSize, c.dataSize.value_or(kPresetDataSize));
}

// Every file case runs for slots 1 to 3, each named from the case and slot, such as
// "TallestSlot2".
INSTANTIATE_TEST_SUITE_P(Files, LogoFileTest,
                         ::testing::Combine(::testing::ValuesIn(FileCases()), ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Slot" +
                                  std::to_string(std::get<1>(info.param));
                         });

// What only the bytes show: which bytes each test reads.
TEST(LogoHeaderTest, ReadsOnlyItsFieldsAndEachOfTheirBytes) {
  // Every case below is cut from this one two-row header, and each changes only the bytes it
  // lists.
  const Bytes logo = Prefix(BitmapBytes({.height = 2}), kLogoHeaderBytes);
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;
    std::size_t size;
    std::optional<LogoTest> refused;
    std::optional<std::uint16_t> height;
  };
  // Offsets read as follows: the signature is at 0–1 and the width's low half at 18–19. The
  // height's low half is at 22–23, the colour depth at 28–29 and the compression at 30–33.
  // HeightHighByte sets 0x0155, which is 341 rows, the most accepted.
  const std::vector<Case> cases{
      {"ExactlyTheTestedBytes", {}, 34, std::nullopt, 2},
      // File size, offsets, header size, the width's and the height's high
      // halves and the planes are not read.
      {"UntestedBytes", {{2, 0xFF}, {10, 0x00}, {14, 0x0C}, {20, 0xFF}, {21, 0x7F}, {24, 0xFF}, {25, 0xFF}, {26, 9}},
       34, std::nullopt, 2},
      {"NoRows", {{22, 0}}, 34, std::nullopt, 0},
      {"HeightHighByte", {{22, 0x55}, {23, 0x01}}, 34, std::nullopt, 0x155},
      {"SignatureSecondByte", {{1, 'A'}}, 34, LogoTest::Signature, std::nullopt},
      {"OneByte", {}, 1, LogoTest::Signature, std::nullopt},
      {"WidthHighByte", {{19, 0x02}}, 34, LogoTest::Width, std::nullopt},
      {"ColoursHighByte", {{29, 0x01}}, 34, LogoTest::Colours, std::nullopt},
      {"EndsInColours", {}, 29, LogoTest::Colours, std::nullopt},
      {"CompressionLastByte", {{33, 0x01}}, 34, LogoTest::Compression, std::nullopt},
      {"EndsInCompression", {}, 33, LogoTest::Compression, std::nullopt},
  };
  for (const Case& c : cases) {
    // Exactly the bytes of the case, so that a read beyond them is caught.
    Bytes head(logo.begin(), logo.begin() + static_cast<std::ptrdiff_t>(c.size));
    // Patches are applied after cutting, so every patched offset must lie below the case's size.
    for (const auto& [at, value] : c.changes) head[at] = value;
    const LogoHeader header = CheckLogoHeader(head);
    EXPECT_EQ(header.refused, c.refused) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
    // The data size is reported exactly when a height is, at 48 bytes a row. For example, 2 rows
    // give 96.
    EXPECT_EQ(header.dataSize, c.height ? std::optional<std::uint32_t>(48u * *c.height) : std::nullopt) << c.name;
  }
}

// LogoSlotOf maps slots 1 to 3 onto the separate LogoPath and LogoHeight variables and throws for
// any other slot.
TEST(LogoSlotTest, EachSlotHasItsOwnPathAndHeight) {
  for (int slot = 1; slot <= 3; ++slot) {
    LogoSlotOf(slot).path = "logo" + std::to_string(slot) + ".bmp";
    LogoSlotOf(slot).height = 10 * slot;
  }
  EXPECT_EQ(LogoPath1 + LogoPath2 + LogoPath3, "logo1.bmplogo2.bmplogo3.bmp");
  // The braced arrays are wrapped in parentheses because their commas would otherwise split the
  // macro's arguments.
  EXPECT_EQ((std::array{LogoHeight1, LogoHeight2, LogoHeight3}), (std::array{10, 20, 30}));
  EXPECT_THROW(LogoSlotOf(0), std::out_of_range);
  EXPECT_THROW(LogoSlotOf(4), std::out_of_range);
}

}  // namespace
