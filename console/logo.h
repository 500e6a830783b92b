// The three logo slots of the main window, and the test that a chosen bitmap
// file must pass before it becomes a slot's logo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/vcl/sysutils.h"

// Full path of each slot's logo file; "" means no logo.
extern AnsiString LogoPath1;
extern AnsiString LogoPath2;
extern AnsiString LogoPath3;
// Rows of each slot's logo, as its file gives them.
extern std::int32_t LogoHeight1;
extern std::int32_t LogoHeight2;
extern std::int32_t LogoHeight3;
// Pixel-data size found by the last check that got as far as the height.
extern std::uint32_t BmpDataSize;

// The variables of one slot.
struct LogoSlot {
  AnsiString& path;
  std::int32_t& height;
};
// Slot 1 to 3; another number raises std::out_of_range, as it is the
// caller's mistake.
LogoSlot LogoSlotOf(int slot);

class TImage;
// Fills a logo page's picture with white, at the size it has; no prompt.
void BlankPicture(TImage& picture);

// The most pixel data a logo may have: 341 rows of 48 bytes.
inline constexpr std::uint32_t kLogoDataLimit = 16384;

// The tests of a logo file, in the order they are made.
enum class LogoTest { Open, Signature, Width, Colours, Compression, Size };

// How many of a file's first bytes the tests read.
inline constexpr std::size_t kLogoHeaderBytes = 34;

// What the byte tests found in the bytes a file starts with.
struct LogoHeader {
  std::optional<LogoTest> refused;              // the first test that failed
  std::optional<std::uint16_t> height = {};     // rows, once the tests got that far
  std::optional<std::uint32_t> dataSize = {};   // pixel-data size, likewise
};

// Runs the tests from the signature on over the bytes a file starts with; a
// test whose bytes `head` does not hold fails.
LogoHeader CheckLogoHeader(std::span<const std::uint8_t> head);

// Runs the tests on the file; returns the first that fails, or nothing when
// the file is a logo. A path that holds a line break, which a ticket-format
// file cannot store, fails the open test. Once the tests get as far as the height, it is stored
// in the slot's height and the pixel-data size in BmpDataSize, also when the
// size test then fails. Every failure of the file is a result; nothing is
// shown. The slot is 1 to 3, as for LogoSlotOf.
std::optional<LogoTest> CheckLogoFile(const AnsiString& path, int slot);
