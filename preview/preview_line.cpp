#include "preview/preview_line.h"

#include "platform/vcl/dialogs.h"

namespace {

// By size option 1 to 3: the font size, and the width of a character as the
// centring counts it.
struct TextSize {
  int points;
  int charWidth;
};
constexpr TextSize kTextSizes[] = {{8, 6}, {10, 7}, {14, 9}};

// Size 3 draws at most this many characters, from this left.
constexpr std::size_t kLongTextCut = 16;
constexpr int kLongTextLeft = 25;

// The placeholders by decimal places.
constexpr const char* kPlaceholders[] = {"XXXX", "XX.X", "X.XX", ".XXX"};
// A placeholder is placed as a text of this many characters.
constexpr int kPlaceholderLength = 4;

const TextSize& SizeOf(int sizeOption) { return kTextSizes[sizeOption - 1]; }

// Integer division drops the fraction toward zero, as the printer's designer
// does: 165 / 2 = 82, -3 / 2 = -1.
int CentredLeft(int length, int sizeOption) {
  return (kPreviewRowWidth - SizeOf(sizeOption).charWidth * length - 20) / 2;
}

// Places the row at the running top, clears its whole picture with the
// canvas's white brush and moves the running top below it.
void PlaceAndClear(TImage& row, int height, PreviewDrawing& drawing, bool stretch) {
  row.setGeometry(kPreviewRowLeft, drawing.top, kPreviewRowWidth, height);
  TCanvas& canvas = row.Canvas();
  canvas.FillRect(canvas.ClipRect());
  row.SetStretch(stretch);
  drawing.top += row.height();
}

// A text row: the text unscaled from the picture's top-left corner, on a
// cleared picture, so nothing of what the row showed before remains.
void DrawTextRow(TImage& row, const PreviewText& text, PreviewDrawing& drawing) {
  TCanvas& canvas = row.Canvas();
  canvas.Font.Name = "Courier New";
  canvas.Font.Size = text.points;
  PlaceAndClear(row, kPreviewTextRowHeight, drawing, false);
  canvas.TextOut(text.left, 0, text.text);
}

void DrawLogoRow(TImage& row, int slot, int heightOption, PreviewDrawing& drawing, const PreviewSources& sources) {
  const PreviewLogoSlot& logo = sources.logos[static_cast<std::size_t>(slot - 1)];
  if (logo.path->empty()) {
    ShowMessage("Can't find logo" + std::to_string(slot) + ", please Check it.");
    row.hide();
    return;
  }
  PlaceAndClear(row, LogoRowHeight(*logo.height, heightOption), drawing, true);
  row.Picture().LoadFromFile(*logo.path);
}

}  // namespace

PreviewText PlaceLineText(const AnsiString& text, int sizeOption) {
  const int points = SizeOf(sizeOption).points;
  if (sizeOption == 3 && text.size() >= kLongTextCut) return {text.substr(0, kLongTextCut), kLongTextLeft, points};
  return {text, CentredLeft(static_cast<int>(text.size()), sizeOption), points};
}

PreviewText PlacePlaceholder(int decimals, int sizeOption) {
  const bool known = decimals >= 0 && decimals < static_cast<int>(std::size(kPlaceholders));
  return {known ? kPlaceholders[decimals] : "", CentredLeft(kPlaceholderLength, sizeOption),
          SizeOf(sizeOption).points};
}

int LogoRowHeight(std::int32_t logoHeight, int heightOption) {
  return heightOption == 1 ? logoHeight / 2 : logoHeight;
}

void RenderPreviewLine(const PreviewLineControls& line, TImage& row, PreviewDrawing& drawing,
                       const PreviewSources& sources) {
  const std::optional<LineKind> kind = KindOfItem(line.kind->ItemIndex());
  if (!kind) {
    row.hide();
    return;
  }
  switch (*kind) {
    case LineKind::Text:
      DrawTextRow(row, PlaceLineText(line.text->Text(), OptionOfItem(line.size->ItemIndex())), drawing);
      return;
    case LineKind::Data:
    case LineKind::Security: {
      const int size = OptionOfItem(line.size->ItemIndex());
      DrawTextRow(row, PlacePlaceholder(StrToInt(sources.decimals->Text()), size), drawing);
      return;
    }
    case LineKind::Logo1:
    case LineKind::Logo2:
    case LineKind::Logo3:
      DrawLogoRow(row, static_cast<int>(*kind), OptionOfItem(line.height->ItemIndex()), drawing, sources);
      return;
    case LineKind::NotUsed: row.hide(); return;
  }
}
