// Download > Coin/Note/Payout Ticket Format: a designer page converted into a
// format block and sent to the printer.
#pragma once

#include "console/format_block.h"

// The conversion steps, in the order they run. Each reads one kind of control
// of its page, line by line, into the conversion under way.
void SelectSymbolCode(FormatConversion& conversion);
void CollectCoinLineTexts(FormatConversion& conversion);
void CollectNoteLineTexts(FormatConversion& conversion);
void CollectPayoutLineTexts(FormatConversion& conversion);
void CollectCoinLineKinds(FormatConversion& conversion);
void CollectNoteLineKinds(FormatConversion& conversion);
void CollectPayoutLineKinds(FormatConversion& conversion);
void CollectCoinLineSizes(FormatConversion& conversion);
void CollectNoteLineSizes(FormatConversion& conversion);
void CollectPayoutLineSizes(FormatConversion& conversion);
void CollectCoinLineHeights(FormatConversion& conversion);
void CollectNoteLineHeights(FormatConversion& conversion);
void CollectPayoutLineHeights(FormatConversion& conversion);
void ComputeCoinFontCodes(FormatConversion& conversion);
void ComputeNoteFontCodes(FormatConversion& conversion);
void ComputePayoutFontCodes(FormatConversion& conversion);

// The block that the page's download sends now.
FormatBlock ConvertDesignerPage(TicketKind page);
