// The byte layouts of the printer's serial-number exchange in its "Gildra
// Mode": the requests the tool sends and the reply frames it checks, built
// and read from plain bytes so that they can be checked without a port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/vcl/sysutils.h"

inline constexpr std::size_t kSerialNumberDigits = 12;
using SerialNumberDigits = std::array<std::uint8_t, kSerialNumberDigits>;

// The three bytes that open every request, read and write alike.
inline constexpr std::array<std::uint8_t, 3> kRequestPreamble = {0x1B, 0x53, 0x4E};
inline constexpr std::uint8_t kCmdReadSerialNumber = 0x51;   // 'Q'
inline constexpr std::uint8_t kCmdWriteSerialNumber = 0x49;  // 'I'
inline constexpr std::uint8_t kRequestTerminator = 0x00;

// A reply frame: its six-byte header (five fixed bytes and, in byte 3, the
// frame's length), the digits from byte 6, and in its last byte the 8-bit sum
// of the bytes before it.
inline constexpr std::size_t kReplyLength = 36;
inline constexpr std::array<std::uint8_t, 6> kReplyHeader = {0x02, 0x53, 0x4E, kReplyLength, 0x5A, 0x52};
inline constexpr std::size_t kReplyDigitsAt = 6;

// The preamble, then 0x51.
std::array<std::uint8_t, 4> ReadSerialNumberRequest();
// The preamble, 0x49, the digit values in reading order, then 0x00.
std::array<std::uint8_t, 17> WriteSerialNumberRequest(const SerialNumberDigits& digits);

// The digit value of each of the first 12 characters of an entry: its code
// minus '0', as one byte, whatever the character. None for an entry of fewer
// than 12 characters.
std::optional<SerialNumberDigits> DigitValues(const AnsiString& entry);

// Whether bytes 0 to 5 are the reply header; false for fewer than 6 bytes.
bool HasReplyHeader(std::span<const std::uint8_t> bytes);
// The sum of the bytes modulo 256.
std::uint8_t ByteSum(std::span<const std::uint8_t> bytes);
// The 12 digits of a reply as the characters '0' + value: 10 shows ':'.
AnsiString SerialNumberText(std::span<const std::uint8_t, kSerialNumberDigits> digits);
