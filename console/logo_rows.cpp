#include "console/logo_rows.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "console/command_bytes.h"
#include "console/logo.h"

std::array<std::uint8_t, kLogoBufferSize> LogoPixelBuffer{};
std::array<std::uint8_t, kLogoBufferSize> LogoSendBuffer{};

namespace {

// The logo check reads fields up to byte 53: a file that passed it has an info
// header of at least 40 bytes, and a smaller size is not to be trusted.
constexpr std::uint32_t kLeastInfoHeaderSize = 40;

// Reads what the file holds at the offset; a reader that claims more than
// was asked for is taken at the size asked.
std::size_t ReadAt(const FileReader& file, std::uint64_t offset, std::span<std::uint8_t> into) {
  return std::min(file(offset, into), into.size());
}

std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

// Whether a 0 bit in the pixel data is the dark dot, or nothing when the
// palette cannot say.
std::optional<bool> ZeroIsDark(const FileReader& file, std::uint32_t infoHeaderSize) {
  if (infoHeaderSize < kLeastInfoHeaderSize) return std::nullopt;
  std::array<std::uint8_t, 8> palette{};
  if (ReadAt(file, 14 + std::uint64_t{infoHeaderSize}, palette) < palette.size()) return std::nullopt;
  // Each entry is blue, green, red, reserved.
  const auto luminance = [&](std::size_t entry) {
    const std::uint8_t* colour = &palette[4 * entry];
    return 114u * colour[0] + 587u * colour[1] + 299u * colour[2];
  };
  if (luminance(0) == luminance(1)) return std::nullopt;
  return luminance(0) < luminance(1);
}

}  // namespace

FileReader ReaderOfFile(int fd) {
  return [fd](std::uint64_t offset, std::span<std::uint8_t> into) {
    std::size_t filled = 0;
    while (filled < into.size() && offset + filled <= std::uint64_t{std::numeric_limits<off_t>::max()}) {
      const ssize_t n = pread(fd, into.data() + filled, into.size() - filled, static_cast<off_t>(offset + filled));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    return filled;
  };
}

std::array<std::uint8_t, 4> LogoTransferHeader(std::uint8_t command, std::uint32_t rowBytes) {
  return {GS, command, static_cast<std::uint8_t>(rowBytes & 0xFF), static_cast<std::uint8_t>(rowBytes >> 8 & 0xFF)};
}

std::uint32_t PrepareLogoRows(const FileReader& file) {
  std::array<std::uint8_t, 24> head{};
  ReadAt(file, 0, head);
  const std::uint32_t pixelOffset = Le(head, 10, 4);
  const std::uint32_t dataSize = Le(head, 18, 2) / 8 * Le(head, 22, 2);
  const auto rows = static_cast<std::uint32_t>(std::min(dataSize, kLogoDataLimit) / kLogoRowBytes);
  const std::size_t rowBytes = rows * kLogoRowBytes;

  const std::size_t held = ReadAt(file, pixelOffset, std::span(LogoPixelBuffer).first(rowBytes));
  const std::uint8_t flip = ZeroIsDark(file, Le(head, 14, 4)).value_or(true) ? 0xFF : 0x00;
  for (std::size_t sent = 0; sent < rows; ++sent) {
    const std::size_t stored = (rows - 1 - sent) * kLogoRowBytes;
    for (std::size_t i = 0; i < kLogoRowBytes; ++i) {
      const std::size_t at = stored + i;
      LogoSendBuffer[sent * kLogoRowBytes + i] = at < held ? static_cast<std::uint8_t>(LogoPixelBuffer[at] ^ flip) : 0x00;
    }
  }
  return rows;
}
