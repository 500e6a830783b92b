// The ticket-format model as plain values: the pages, the kinds of line and
// what one line holds.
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
