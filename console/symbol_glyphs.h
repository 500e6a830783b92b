// The pictures of the symbols that the pickers offer.
#pragma once
#include <QImage>

enum class Symbol {
  Asterisk, Slash, Dollar, Equals, Percent, DoubleQuote, Number, Semicolon, At, Question,
  Exclamation, GreaterThan, Tilde, LessThan, Circumflex, Colon, Minus, Pound, Plus, Euro,
};

// A symbol's glyph: black on white, 1 bit per pixel (QImage::Format_Mono,
// colour 0 white and colour 1 black), 13 pixels high and 8 wide, 12 wide for
// the percent and at signs.
QImage SymbolGlyph(Symbol symbol);
