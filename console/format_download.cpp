/*
 * Turns one designer page into a format block and sends it to the printer. ConvertDesignerPage
 * takes the page's row from kFormatDownloads and runs the steps in a fixed order: the symbol code,
 * then the texts, kinds, sizes and heights read from the page's controls, then font codes from the
 * sizes and heights, and finally BuildFormatBlock. DownloadFormat writes the block in header, line
 * and trailer pieces while moving the gauge. It then raises the page's pending flag and starts
 * reply supervision. The per-page wrappers only fix which page the shared collectors read.
 */
#include "console/format_download.h"

#include <span>

#include "console/main_window.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "link/write_byte.h"

namespace {

void CollectLineTexts(TicketKind page, FormatConversion& conversion) {
  const auto lines = DesignerPage(page);
  // Each text is taken whole. BuildFormatBlock cuts it to the record's length.
  for (std::size_t n = 0; n < lines.size(); ++n) conversion.lines[n].text = lines[n].text->Text();
}

// A group with no item gives no kind: the line goes out as a text line.
void CollectLineKinds(TicketKind page, FormatConversion& conversion) {
  const auto lines = DesignerPage(page);
  for (std::size_t n = 0; n < lines.size(); ++n) conversion.lines[n].kind = KindOfItem(lines[n].kind->ItemIndex());
}

void CollectLineSizes(TicketKind page, FormatConversion& conversion) {
  const auto lines = DesignerPage(page);
  // The option value, not the raw item index, becomes the size. FontCode combines it with the
  // height.
  for (std::size_t n = 0; n < lines.size(); ++n) conversion.lines[n].size = OptionOfItem(lines[n].size->ItemIndex());
}

void CollectLineHeights(TicketKind page, FormatConversion& conversion) {
  const auto lines = DesignerPage(page);
  for (std::size_t n = 0; n < lines.size(); ++n) conversion.lines[n].height = OptionOfItem(lines[n].height->ItemIndex());
}

// Must run after the size and height collectors, because it reads both fields of every line.
void ComputeFontCodes(FormatConversion& conversion) {
  for (std::size_t n = 0; n < conversion.lines.size(); ++n) {
    conversion.fontCodes[n] = FontCode(conversion.lines[n].size, conversion.lines[n].height);
  }
}

// What sets one ticket kind apart from the other two, in the order of the
// ticket kinds.
struct FormatDownload {
  std::uint8_t command;
  std::int32_t* pending;
  void (*collectTexts)(FormatConversion&);
  void (*collectKinds)(FormatConversion&);
  void (*collectSizes)(FormatConversion&);
  void (*collectHeights)(FormatConversion&);
  void (*computeFontCodes)(FormatConversion&);
};

// Indexed by the TicketKind value, so the rows follow Coin, Note and Payout, sending commands
// 0xFD, 0xFE and 0xFF.
const FormatDownload kFormatDownloads[] = {
    {0xFD, &PendingSetCoinFormat, CollectCoinLineTexts, CollectCoinLineKinds, CollectCoinLineSizes,
     CollectCoinLineHeights, ComputeCoinFontCodes},
    {0xFE, &PendingSetNoteFormat, CollectNoteLineTexts, CollectNoteLineKinds, CollectNoteLineSizes,
     CollectNoteLineHeights, ComputeNoteFontCodes},
    {0xFF, &PendingSetPayoutFormat, CollectPayoutLineTexts, CollectPayoutLineKinds,
     CollectPayoutLineSizes, CollectPayoutLineHeights, ComputePayoutFontCodes},
};

// The page's value must index one of the three rows.
const FormatDownload& DownloadOf(TicketKind page) { return kFormatDownloads[static_cast<int>(page)]; }

// The block goes out in one go, every byte followed by the printer's pause,
// the last too: no window message is handled meanwhile, and only the gauge
// repaints, before each line.
void DownloadFormat(TicketKind page) {
  // When the guards refuse, nothing is converted or sent and PrinterBusy keeps its value.
  if (!PassGuards(Guards::ReadyNotOnlineBusy)) return;
  // Set before the conversion and still set when this returns, alongside the raised pending flag.
  PrinterBusy = 1;
  const FormatBlock block = ConvertDesignerPage(page);
  const std::span<const std::uint8_t> bytes(block);
  BytePacer pacer;
  // The 268 bytes go out as the 5 header bytes, then ten 26-byte lines covering 5 to 264, then the
  // last 3 bytes from 265.
  pacer.Write(bytes.first(kFormatHeaderSize));
  for (std::size_t n = 0; n < 10; ++n) {
    Form1->CGauge1->SetProgress(static_cast<int>(10 * n));
    pacer.Write(bytes.subspan(kFormatHeaderSize + kFormatLineSize * n, kFormatLineSize));
  }
  pacer.Write(bytes.subspan(kFormatHeaderSize + kFormatLineSize * 10));
  pacer.EndPause();
  Form1->CGauge1->SetProgress(100);
  *DownloadOf(page).pending = 1;
  StartReplySupervision();
}

}  // namespace

// ExtendedSymbolSet of 1 reads RadioGroup91. Any other value reads RadioGroup92. SymbolCodeOf is
// told which set the index belongs to.
void SelectSymbolCode(FormatConversion& conversion) {
  const bool extended = ExtendedSymbolSet == 1;
  const TRadioGroup* live = extended ? Form1->RadioGroup91 : Form1->RadioGroup92;
  conversion.symbolCode = SymbolCodeOf(extended, live->ItemIndex());
}

void CollectCoinLineTexts(FormatConversion& conversion) { CollectLineTexts(TicketKind::Coin, conversion); }
void CollectNoteLineTexts(FormatConversion& conversion) { CollectLineTexts(TicketKind::Note, conversion); }
void CollectPayoutLineTexts(FormatConversion& conversion) { CollectLineTexts(TicketKind::Payout, conversion); }
void CollectCoinLineKinds(FormatConversion& conversion) { CollectLineKinds(TicketKind::Coin, conversion); }
void CollectNoteLineKinds(FormatConversion& conversion) { CollectLineKinds(TicketKind::Note, conversion); }
void CollectPayoutLineKinds(FormatConversion& conversion) { CollectLineKinds(TicketKind::Payout, conversion); }
void CollectCoinLineSizes(FormatConversion& conversion) { CollectLineSizes(TicketKind::Coin, conversion); }
void CollectNoteLineSizes(FormatConversion& conversion) { CollectLineSizes(TicketKind::Note, conversion); }
void CollectPayoutLineSizes(FormatConversion& conversion) { CollectLineSizes(TicketKind::Payout, conversion); }
void CollectCoinLineHeights(FormatConversion& conversion) { CollectLineHeights(TicketKind::Coin, conversion); }
void CollectNoteLineHeights(FormatConversion& conversion) { CollectLineHeights(TicketKind::Note, conversion); }
void CollectPayoutLineHeights(FormatConversion& conversion) { CollectLineHeights(TicketKind::Payout, conversion); }
void ComputeCoinFontCodes(FormatConversion& conversion) { ComputeFontCodes(conversion); }
void ComputeNoteFontCodes(FormatConversion& conversion) { ComputeFontCodes(conversion); }
void ComputePayoutFontCodes(FormatConversion& conversion) { ComputeFontCodes(conversion); }

// Order matters: the font-code step reads the sizes and heights that the two collectors before it
// stored.
FormatBlock ConvertDesignerPage(TicketKind page) {
  const FormatDownload& download = DownloadOf(page);
  FormatConversion conversion;
  SelectSymbolCode(conversion);
  download.collectTexts(conversion);
  download.collectKinds(conversion);
  download.collectSizes(conversion);
  download.collectHeights(conversion);
  download.computeFontCodes(conversion);
  return BuildFormatBlock(download.command, conversion);
}

void TForm1::SetCoinClick(TObject*) { DownloadFormat(TicketKind::Coin); }
void TForm1::SetNoteClick(TObject*) { DownloadFormat(TicketKind::Note); }
void TForm1::SetPayoutClick(TObject*) { DownloadFormat(TicketKind::Payout); }
