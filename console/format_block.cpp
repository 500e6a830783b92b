/*
 * Lays out one ticket format: ESC, the command byte and the symbol code, then one 26-byte record
 * per line starting at offset 5, each shaped by its line's kind. The block starts zero-filled, so
 * every place no record writes, including the bytes after a short text, stays 0.
 */
#include "console/format_block.h"

#include <algorithm>

#include "console/command_bytes.h"

namespace {

// The byte that stands in a line record's length place for each kind of line
// but text.
std::uint8_t KindCode(LineKind kind) {
  switch (kind) {
    case LineKind::Logo1: return 0x50;
    case LineKind::Logo2: return 0x51;
    case LineKind::Logo3: return 0x52;
    case LineKind::Data: return 0x53;
    case LineKind::NotUsed: return 0x54;
    case LineKind::Security: return 0x55;
    case LineKind::Text: break;
  }
  // Text lines have no code, because their length place holds the text length instead.
  return 0x00;
}

void PutLineRecord(std::uint8_t* record, const TicketLine& line, std::uint8_t fontCode) {
  const LineKind kind = line.kind.value_or(LineKind::Text);
  switch (kind) {
    case LineKind::Text: {
      // Longer text is cut to kLineTextLength. The bytes after the copied text keep the block's
      // zeros.
      const std::size_t length = std::min<std::size_t>(line.text.size(), kLineTextLength);
      record[0] = fontCode;
      record[1] = static_cast<std::uint8_t>(length);
      std::copy_n(line.text.begin(), length, record + 2);
      break;
    }
    case LineKind::Data:
    case LineKind::Security:
      record[0] = fontCode;
      record[1] = KindCode(kind);
      break;
    case LineKind::Logo1:
    case LineKind::Logo2:
    case LineKind::Logo3:
    case LineKind::NotUsed:
      // A picture or an empty line: only its height counts.
      record[0] = line.height == 1 ? 0x01 : 0x05;
      record[1] = KindCode(kind);
      break;
  }
}

}  // namespace

// Example: size 2 at height 2 gives 2 + 3 = 5. Height 1 leaves the size unchanged.
std::uint8_t FontCode(int size, int height) { return static_cast<std::uint8_t>(size + 3 * (height - 1)); }

FormatBlock BuildFormatBlock(std::uint8_t command, const FormatConversion& conversion) {
  FormatBlock block{};
  block[0] = ESC;
  block[1] = command;
  block[2] = conversion.symbolCode;
  for (std::size_t n = 0; n < conversion.lines.size(); ++n) {
    PutLineRecord(&block[kFormatHeaderSize + kFormatLineSize * n], conversion.lines[n], conversion.fontCodes[n]);
  }
  return block;
}
