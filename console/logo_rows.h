// The rows of a logo as the printer takes them, from its bitmap file.
//
// The file is read again when it is sent, and it may have changed since it was
// checked, so nothing in it is trusted: the rows are at most
// min(pixel-data size, 16384) / 48, rounded down, that is 341, as many as a
// logo that passes the check can have; bytes the file does not hold go out as
// unprinted dots; and no read or write leaves the two buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

inline constexpr std::size_t kLogoBufferSize = 100000;
inline constexpr std::size_t kLogoRowBytes = 48;

// The pixel data as read from the file, and the rows in sending order.
extern std::array<std::uint8_t, kLogoBufferSize> LogoPixelBuffer;
extern std::array<std::uint8_t, kLogoBufferSize> LogoSendBuffer;

// Reads up to into.size() bytes of the file at the offset; returns how many it got (0 beyond the end).
using FileReader = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> into)>;

// Reads the open file `fd` with pread, so that it keeps no file position; a
// failed read counts as the end of the file. The caller opens and closes it.
FileReader ReaderOfFile(int fd);

// GS, the slot's command byte, then the low and the high byte of the size of the rows that follow.
std::array<std::uint8_t, 4> LogoTransferHeader(std::uint8_t command, std::uint32_t rowBytes);

// Reads the file's pixel rows into LogoPixelBuffer and puts them into
// LogoSendBuffer in sending order, top row first, each byte with a 1 bit for
// each dark dot. Returns the number of rows, each kLogoRowBytes in
// LogoSendBuffer from its start; the header that goes before them announces
// rows × kLogoRowBytes.
//
// The pixel-data size is the width (bytes 18-19) / 8 times the height (bytes
// 22-23); the pixels start at the offset in bytes 10-13, the stored rows
// bottom first. A 1 bit is dark where palette entry 1 (at 14 + the info-header
// size in bytes 14-17) is darker than entry 0; where entry 0 is darker, where
// both are alike, or where the palette cannot be read, every byte is inverted.
std::uint32_t PrepareLogoRows(const FileReader& file);
