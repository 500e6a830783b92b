// One designer line drawn as one row of the preview window: where the row
// goes, how high it is, what it shows, and how the running top moves on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/ticket_model.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

// Every row lies at this left within the panel, this wide; text rows are
// this high.
inline constexpr int kPreviewRowLeft = 10;
inline constexpr int kPreviewRowWidth = 220;
inline constexpr int kPreviewTextRowHeight = 25;
// The running top before the first row.
inline constexpr int kPreviewFirstTop = 10;

// A text as a text row draws it: cut to what shows, its left within the row
// and its font size in points.
struct PreviewText {
  AnsiString text;
  int left = 0;
  int points = 8;
  bool operator==(const PreviewText&) const = default;
};

// A Text line's text at size option 1 to 3, centred on the row; from 16
// characters on, size 3 draws the first 16 at a fixed left.
PreviewText PlaceLineText(const AnsiString& text, int sizeOption);
// What a Data or Security line draws for the decimal places: its
// placeholder, placed as a text of four characters. ".XXX" for 3; a value
// with no placeholder gives an empty text, a cleared row.
PreviewText PlacePlaceholder(int decimals, int sizeOption);
// The height of a logo row: half the logo's rows at height option 1, all of
// them at 2.
int LogoRowHeight(std::int32_t logoHeight, int heightOption);

// The running state of one preview: the top of the next row to be placed.
struct PreviewDrawing {
  int top = kPreviewFirstTop;
};

// The designer controls of one line, read when the line is drawn.
struct PreviewLineControls {
  const TEdit* text;
  const TRadioGroup* kind;
  const TRadioGroup* size;
  const TRadioGroup* height;
};

// A logo slot as the preview reads it.
struct PreviewLogoSlot {
  const AnsiString* path;
  const std::int32_t* height;
};

// What every line may read besides its own controls: the decimal places
// entry and the three logo slots.
struct PreviewSources {
  const TEdit* decimals;
  std::array<PreviewLogoSlot, 3> logos;
};

// Draws the line into its row and advances the running top by the row's
// height. A NotUsed line hides its row. A logo line whose slot is empty shows
// "Can't find logoN, please Check it.", and a line without a kind says
// nothing; both are skipped with their row hidden, so that no earlier drawing
// shows through. Raises the class library's error when a Data or Security
// line meets decimal places that are no number, or a logo file cannot be
// loaded.
void RenderPreviewLine(const PreviewLineControls& line, TImage& row, PreviewDrawing& drawing,
                       const PreviewSources& sources);
