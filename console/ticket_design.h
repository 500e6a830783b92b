// The ticket-format design: three pages of ten lines, held by the designer's
// controls, which are its only store. Readers take the values from the
// controls when they run.
#pragma once

#include <array>
#include <cstdint>

#include "console/symbol_glyphs.h"
#include "link/ticket_model.h"
#include "platform/vcl/controls.h"

class TForm1;

// The controls of one designer line.
struct DesignerLine {
  TEdit* text;
  TRadioGroup* kind;
  TRadioGroup* size;
  TRadioGroup* height;
  TLabel* caption;
};

// A designer line's controls by designer name and by main-window member, and
// its kind handler: what the form design builds and binds.
struct DesignerLineSpec {
  TicketKind page;
  int row;  // 1 to 10, from the top
  const char* textName;
  const char* kindName;
  const char* sizeName;
  const char* heightName;
  const char* captionName;
  TEdit* TForm1::*text;
  TRadioGroup* TForm1::*kind;
  TRadioGroup* TForm1::*size;
  TRadioGroup* TForm1::*height;
  TLabel* TForm1::*caption;
  void (TForm1::*kindClick)(TObject*);
};

// The thirty lines: coin, note, payout, each from the top.
extern const std::array<DesignerLineSpec, 30> kDesignerLines;

// The controls of a page's ten lines on the main window, top first.
std::array<DesignerLine, 10> DesignerPage(TicketKind kind);

// An item of a symbol picker: the symbol's glyph image and the byte that a
// format block sends for it.
struct PickerItem {
  Symbol glyph;
  std::uint8_t code;
  const char* imageName;
};

// The items of the 20-symbol and the 18-symbol picker, in item order.
extern const std::array<PickerItem, 20> kExtendedPickerItems;
extern const std::array<PickerItem, 18> kStandardPickerItems;

// The byte that the live picker's item stands for; 0x00 for no item.
std::uint8_t SymbolCodeOf(bool extendedPicker, int item);
