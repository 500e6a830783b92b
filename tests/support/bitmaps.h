// Windows bitmap files for tests, built from a few values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The order of the two colours at the start of the palette.
enum class PaletteOrder { WhiteFirst, BlackFirst };

struct BitmapSpec {
  std::int32_t width = 384;
  std::int32_t height = 3;  // negative: the rows are stored top-down
  std::uint16_t bitsPerPixel = 1;  // 1, 4 or 24
  // Written into the header; the rows are written uncompressed whatever it says.
  std::uint32_t compression = 0;
  // Whether the dot at (x, y), y from the top, is black; none: all white.
  std::function<bool(int x, int y)> black = {};
  // 40, or 108 and 124 for the larger headers that carry colour masks and a
  // colour space; the pixels follow the header and the palette.
  std::uint32_t infoHeaderSize = 40;
  // The colour of palette entry 0; every further entry holds the other.
  PaletteOrder palette = PaletteOrder::WhiteFirst;
};

// The bytes of the file: file header, info header, palette (white, then
// black, or the other way round) for up to 8 bits per pixel, rows padded to 4
// bytes.
inline std::vector<std::uint8_t> BitmapBytes(const BitmapSpec& bitmap) {
  std::vector<std::uint8_t> bytes{'B', 'M'};
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const int rows = std::abs(bitmap.height);
  const std::uint32_t stride = (static_cast<std::uint32_t>(bitmap.width) * bitmap.bitsPerPixel + 31) / 32 * 4;
  const std::uint32_t paletteSize = bitmap.bitsPerPixel <= 8 ? 4u << bitmap.bitsPerPixel : 0;
  const std::uint32_t dataOffset = 14 + bitmap.infoHeaderSize + paletteSize;
  const bool blackFirst = bitmap.palette == PaletteOrder::BlackFirst;
  const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(rows);

  put(dataOffset + dataSize, 4);
  put(0, 4);
  put(dataOffset, 4);
  put(bitmap.infoHeaderSize, 4);
  put(static_cast<std::uint32_t>(bitmap.width), 4);
  put(static_cast<std::uint32_t>(bitmap.height), 4);
  put(1, 2);
  put(bitmap.bitsPerPixel, 2);
  put(bitmap.compression, 4);
  put(dataSize, 4);
  put(2835, 4);  // 72 dots per inch
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  if (bitmap.infoHeaderSize >= 108) {
    for (int mask = 0; mask < 4; ++mask) put(0, 4);  // no colour masks: the pixels index the palette
    put(0x73524742, 4);                              // 'sRGB': the end points and gammas are unused
    for (int unused = 0; unused < 12; ++unused) put(0, 4);
  }
  if (bitmap.infoHeaderSize >= 124) {
    put(4, 4);  // rendering intent: pictures
    for (int unused = 0; unused < 3; ++unused) put(0, 4);  // no colour profile
  }
  const std::uint32_t first = blackFirst ? 0 : 0xFFFFFF;
  for (std::uint32_t entry = 0; entry < paletteSize / 4; ++entry) put(entry == 0 ? first : 0xFFFFFF - first, 4);

  for (int stored = 0; stored < rows; ++stored) {
    const int y = bitmap.height < 0 ? stored : rows - 1 - stored;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < bitmap.width; ++x) {
      const bool black = bitmap.black && bitmap.black(x, y);
      const std::size_t at = static_cast<std::size_t>(x) * bitmap.bitsPerPixel / 8;
      if (bitmap.bitsPerPixel == 24) {
        const std::uint8_t level = black ? 0x00 : 0xFF;
        row[at] = row[at + 1] = row[at + 2] = level;
      } else if (black != blackFirst) {
        const int shift = 8 - bitmap.bitsPerPixel - static_cast<int>(x * bitmap.bitsPerPixel % 8);
        row[at] |= static_cast<std::uint8_t>(1 << shift);
      }
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
