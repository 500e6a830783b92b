// The rows a logo file gives, as the printer takes them.
#include "console/logo_rows.h"

#include "tests/support/bitmaps.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the buffers hold before each case: no logo gives these bytes.
constexpr std::uint8_t kLeftover = 0xA5;
// Where the pixels of a file with a 40-byte info header and two colours start.
constexpr std::size_t kUsualPixels = 62;

void FillBuffersWithLeftovers() {
  LogoPixelBuffer.fill(kLeftover);
  LogoSendBuffer.fill(kLeftover);
}

// A file that holds exactly these bytes.
FileReader ReaderOf(Bytes file) {
  return [file = std::move(file)](std::uint64_t offset, std::span<std::uint8_t> into) -> std::size_t {
    if (offset >= file.size()) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), file.size() - offset));
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return count;
  };
}

// The dark dots of byte `at` in row y of the test picture: every row of up to
// 256 differs from the others, and row 0 starts with 0xF0, stored as 0x0F
// where black is palette entry 0.
std::uint8_t DarkDots(int y, int at) { return static_cast<std::uint8_t>(0xF0 + 0x1D * y + 0x35 * at); }

bool Dark(int x, int y) { return (DarkDots(y, x / 8) >> (7 - x % 8) & 1) != 0; }

Bytes Logo(int rows, PaletteOrder palette, std::uint32_t infoHeaderSize = 40) {
  return BitmapBytes({.height = rows, .black = Dark, .infoHeaderSize = infoHeaderSize, .palette = palette});
}

// The picture's rows from `first` on, as they go out.
Bytes Rows(int first, int count) {
  Bytes rows;
  for (int y = first; y < first + count; ++y) {
    for (int at = 0; at < static_cast<int>(kLogoRowBytes); ++at) rows.push_back(DarkDots(y, at));
  }
  return rows;
}

Bytes Inverted(Bytes bytes) {
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
  return bytes;
}

Bytes Zeros(std::size_t count) { return Bytes(count, 0x00); }

Bytes Prefix(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The file with a little-endian 32-bit value written at `at`.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// The first `rows` rows of the send buffer.
Bytes Sent(std::uint32_t rows) {
  const std::size_t size = std::min(std::size_t{rows} * kLogoRowBytes, kLogoBufferSize);
  return Bytes(LogoSendBuffer.begin(), LogoSendBuffer.begin() + static_cast<std::ptrdiff_t>(size));
}

struct RowsCase {
  const char* name;
  Bytes file;
  Bytes sent;
};

void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

std::vector<RowsCase> RowsCases() {
  const Bytes usual = Logo(3, PaletteOrder::BlackFirst);
  const Bytes whiteFirst = Logo(3, PaletteOrder::WhiteFirst);
  return {
      {"UsualPaletteTwoRows", Logo(2, PaletteOrder::BlackFirst), Rows(0, 2)},
      {"UsualPaletteThreeRows", usual, Rows(0, 3)},
      {"WhiteFirst", whiteFirst, Rows(0, 3)},
      {"InfoHeader108", Logo(3, PaletteOrder::BlackFirst, 108), Rows(0, 3)},
      {"InfoHeader124", Logo(3, PaletteOrder::WhiteFirst, 124), Rows(0, 3)},
      // Where the palette cannot say which colour is dark, every byte is
      // inverted, as the usual palette needs.
      {"PaletteBeyondTheEnd", Patched(whiteFirst, 14, 0xFFFFFFFF), Inverted(Rows(0, 3))},
      {"InfoHeaderShorterThanItsFields", Patched(whiteFirst, 14, 12), Inverted(Rows(0, 3))},
      {"EntriesAlike", Patched(whiteFirst, 58, 0xFFFFFF), Inverted(Rows(0, 3))},
      // Blue 255 against green 100: blue is the darker, though its value is
      // the greater.
      {"BlueDarkerThanGreen", Patched(Patched(whiteFirst, 54, 0x0000FF), 58, 0x006400), Inverted(Rows(0, 3))},
      {"NoRows", Logo(0, PaletteOrder::BlackFirst), {}},
      // The file ends 20 bytes into the second stored row, the picture's
      // middle one; what it does not hold goes out unprinted.
      {"Truncated", Prefix(usual, kUsualPixels + kLogoRowBytes + 20),
       Cat({Zeros(kLogoRowBytes), Prefix(Rows(1, 1), 20), Zeros(kLogoRowBytes - 20), Rows(2, 1)})},
      {"PixelsBeyondTheEnd", Patched(usual, 10, 0xFFFFFFFF), Zeros(3 * kLogoRowBytes)},
      // The first 341 stored rows of a 342-row file, whose header now says
      // 30000 rows: all but the top row.
      {"TallerThanALogo", Patched(Logo(342, PaletteOrder::BlackFirst), 22, 30000), Rows(1, 341)},
      // 8191 bytes a row: the file's 144 bytes of pixels are the first stored
      // rows, so they go out last.
      {"WiderThanALogo", Patched(usual, 18, 65535), Cat({Zeros(338 * kLogoRowBytes), Rows(0, 3)})},
  };
}

class LogoRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(LogoRowsTest, SendsTheDarkDotsTopRowFirst) {
  const RowsCase& c = GetParam();
  FillBuffersWithLeftovers();
  const std::uint32_t rows = PrepareLogoRows(ReaderOf(c.file));
  EXPECT_EQ(std::size_t{rows} * kLogoRowBytes, c.sent.size());
  EXPECT_THAT(Sent(rows), ElementsAreArray(c.sent));
}

INSTANTIATE_TEST_SUITE_P(Files, LogoRowsTest, ::testing::ValuesIn(RowsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogoRowsTest, ASmallerLogoSendsNothingOfTheLargerBeforeIt) {
  FillBuffersWithLeftovers();
  const Bytes larger = BitmapBytes({.height = 5, .black = [](int, int) { return true; }});
  ASSERT_EQ(PrepareLogoRows(ReaderOf(larger)), 5u);
  const Bytes smaller = Prefix(Logo(2, PaletteOrder::WhiteFirst), kUsualPixels + 10);
  ASSERT_EQ(PrepareLogoRows(ReaderOf(smaller)), 2u);
  EXPECT_THAT(Sent(2), ElementsAreArray(Cat({Zeros(kLogoRowBytes), Prefix(Rows(1, 1), 10), Zeros(kLogoRowBytes - 10)})));
}

TEST(LogoRowsTest, ReadsAnOpenFile) {
  std::string path = (std::filesystem::temp_directory_path() / "logo-rows-XXXXXX").string();
  const int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  WriteBytes(path, Logo(3, PaletteOrder::BlackFirst, 124));
  FillBuffersWithLeftovers();
  const FileReader file = ReaderOfFile(fd);
  EXPECT_EQ(PrepareLogoRows(file), 3u);
  EXPECT_THAT(Sent(3), ElementsAreArray(Rows(0, 3)));
  std::array<std::uint8_t, 8> into{};
  EXPECT_EQ(file(1 << 20, into), 0u);
  EXPECT_EQ(file(std::numeric_limits<std::uint64_t>::max(), into), 0u);
  close(fd);
  std::filesystem::remove(path);
  EXPECT_EQ(ReaderOfFile(-1)(0, into), 0u);
}

TEST(LogoTransferHeaderTest, CarriesTheCommandAndTheSizeLowByteFirst) {
  struct Case {
    std::uint8_t command;
    std::uint32_t rowBytes;
    std::array<std::uint8_t, 4> header;
  };
  for (const Case& c : {Case{0xF7, 100 * kLogoRowBytes, {0x1D, 0xF7, 0xC0, 0x12}},
                        Case{0xF8, 341 * kLogoRowBytes, {0x1D, 0xF8, 0xF0, 0x3F}},
                        Case{0xF9, 0, {0x1D, 0xF9, 0x00, 0x00}}}) {
    EXPECT_EQ(LogoTransferHeader(c.command, c.rowBytes), c.header) << c.rowBytes;
  }
}

}  // namespace
