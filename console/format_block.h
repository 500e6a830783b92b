// The format block: one ticket format as the printer takes it, 268 bytes, built
// from plain values so that it can be checked without a window or a port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/ticket_model.h"

inline constexpr std::size_t kFormatBlockSize = 268;
inline constexpr std::size_t kFormatHeaderSize = 5;
inline constexpr std::size_t kFormatLineSize = 26;
using FormatBlock = std::array<std::uint8_t, kFormatBlockSize>;

// What a conversion gathers from a designer page for one block. It starts
// clean: no line has a kind yet (each counts as a text line), every text is
// empty.
struct FormatConversion {
  std::uint8_t symbolCode = 0x00;
  TicketFormat lines{};
  std::array<std::uint8_t, 10> fontCodes{};
};

// The font code of a line: its size, plus 3 for double height.
std::uint8_t FontCode(int size, int height);

// ESC, the command byte, the symbol, two zeros, ten 26-byte line records and
// three zeros. A text line carries at most 24 bytes of its text, and its
// length byte says how many it carries.
FormatBlock BuildFormatBlock(std::uint8_t command, const FormatConversion& conversion);
