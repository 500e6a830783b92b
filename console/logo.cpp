#include "console/logo.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

AnsiString LogoPath1;
AnsiString LogoPath2;
AnsiString LogoPath3;
std::int32_t LogoHeight1 = 0;
std::int32_t LogoHeight2 = 0;
std::int32_t LogoHeight3 = 0;
std::uint32_t BmpDataSize = 0;

LogoSlot LogoSlotOf(int slot) {
  switch (slot) {
    case 1:
      return {LogoPath1, LogoHeight1};
    case 2:
      return {LogoPath2, LogoHeight2};
    case 3:
      return {LogoPath3, LogoHeight3};
    default:
      throw std::out_of_range("no logo slot " + std::to_string(slot));
  }
}

namespace {

// The printer's logo is 384 dots wide, one bit per dot.
constexpr std::uint16_t kLogoWidth = 384;

std::uint16_t Le16(std::span<const std::uint8_t> head, std::size_t at) {
  return static_cast<std::uint16_t>(head[at] | head[at + 1] << 8);
}

// Reads the start of the file into `head`; returns how many bytes it got, or
// nothing when the file cannot be opened or read. Only a regular file opens.
std::optional<std::size_t> ReadHead(const AnsiString& path, std::span<std::uint8_t> head) {
  const FileForReading file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t n = read(file.Fd(), head.data() + filled, head.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return filled;
}

}  // namespace

LogoHeader CheckLogoHeader(std::span<const std::uint8_t> head) {
  const auto holds = [&](std::size_t end) { return head.size() >= end; };
  if (!holds(2) || head[0] != 0x42 || head[1] != 0x4D) return {LogoTest::Signature};
  if (!holds(20) || Le16(head, 18) != kLogoWidth) return {LogoTest::Width};
  if (!holds(30) || Le16(head, 28) != 1) return {LogoTest::Colours};
  if (!holds(34) || head[30] != 0 || head[31] != 0 || head[32] != 0 || head[33] != 0) return {LogoTest::Compression};
  const std::uint16_t height = Le16(head, 22);
  const std::uint32_t dataSize = std::uint32_t{Le16(head, 18)} / 8 * height;
  return {dataSize > kLogoDataLimit ? std::optional(LogoTest::Size) : std::nullopt, height, dataSize};
}

std::optional<LogoTest> CheckLogoFile(const AnsiString& path, int slot) {
  std::int32_t& slotHeight = LogoSlotOf(slot).height;
  // A ticket-format file holds the path as one of its lines.
  if (path.find_first_of("\r\n") != AnsiString::npos) return LogoTest::Open;
  std::array<std::uint8_t, kLogoHeaderBytes> head{};
  const std::optional<std::size_t> got = ReadHead(path, head);
  if (!got) return LogoTest::Open;
  const LogoHeader header = CheckLogoHeader(std::span(head).first(*got));
  if (header.height) slotHeight = *header.height;
  if (header.dataSize) BmpDataSize = *header.dataSize;
  return header.refused;
}
