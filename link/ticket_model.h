// The ticket-format model as plain values: the pages, the kinds of line and
// what one line holds. The printer's format block and the preview both read
// it.
#pragma once

#include <array>
#include <optional>

#include "platform/vcl/sysutils.h"

// The designer pages, in their order.
enum class TicketKind { Coin, Note, Payout };

// A line's kind: the item of its kind group.
enum class LineKind { Text, Logo1, Logo2, Logo3, Data, NotUsed, Security };

// The longest text a line prints.
inline constexpr int kLineTextLength = 24;

// One line of a page, as its controls hold it.
struct TicketLine {
  AnsiString text;
  std::optional<LineKind> kind;  // none when the kind group has no item
  int size = 1;                  // 1 to 3
  int height = 1;                // 1 to 2
};

// The ten lines of one ticket kind, top first.
using TicketFormat = std::array<TicketLine, 10>;

// A line's kind from its kind group's item; a group with no item (-1) gives
// none.
inline std::optional<LineKind> KindOfItem(int item) {
  return item >= 0 ? std::optional(static_cast<LineKind>(item)) : std::nullopt;
}

// A size or height option from its group's item: item 0 is 1, and a group
// with no item counts as its first item.
inline int OptionOfItem(int item) { return item >= 0 ? item + 1 : 1; }
