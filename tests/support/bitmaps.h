// Windows bitmap files for tests, built from a few values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct BitmapSpec {
  std::int32_t width = 384;
  std::int32_t height = 3;  // negative: the rows are stored top-down
  std::uint16_t bitsPerPixel = 1;  // 1, 4 or 24
  // Written into the header; the rows are written uncompressed whatever it says.
  std::uint32_t compression = 0;
  // Whether the dot at (x, y), y from the top, is black; none: all white.
  std::function<bool(int x, int y)> black = {};
};

// The bytes of the file: file header, info header, palette (white, then
// black) for up to 8 bits per pixel, rows padded to 4 bytes.
inline std::vector<std::uint8_t> BitmapBytes(const BitmapSpec& bitmap) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const int rows = std::abs(bitmap.height);
  const std::uint32_t stride = (static_cast<std::uint32_t>(bitmap.width) * bitmap.bitsPerPixel + 31) / 32 * 4;
  const std::uint32_t paletteSize = bitmap.bitsPerPixel <= 8 ? 4u << bitmap.bitsPerPixel : 0;
  const std::uint32_t dataOffset = 14 + 40 + paletteSize;
  const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(rows);

  bytes.insert(bytes.end(), {'B', 'M'});
  put(dataOffset + dataSize, 4);
  put(0, 4);
  put(dataOffset, 4);
  put(40, 4);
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
  for (std::uint32_t entry = 0; entry < paletteSize / 4; ++entry) put(entry == 0 ? 0xFFFFFF : 0, 4);

  for (int stored = 0; stored < rows; ++stored) {
    const int y = bitmap.height < 0 ? stored : rows - 1 - stored;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < bitmap.width; ++x) {
      const bool black = bitmap.black && bitmap.black(x, y);
      const std::size_t at = static_cast<std::size_t>(x) * bitmap.bitsPerPixel / 8;
      if (bitmap.bitsPerPixel == 24) {
        const std::uint8_t level = black ? 0x00 : 0xFF;
        row[at] = row[at + 1] = row[at + 2] = level;
      } else if (black) {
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
