// The pickers' symbol pictures.
#include "console/symbol_glyphs.h"

#include <gmock/gmock.h>

#include <array>
#include <cstddef>
#include <vector>

using ::testing::ElementsAre;

namespace {

// One symbol's expected picture: its width in pixels and how many pieces its black pixels form;
// the name only labels failures.
struct GlyphCase {
  Symbol symbol;
  const char* name;
  int width;
  int pieces;  // separate strokes and dots, touching corners counting as joined
};

// Twenty cases; a case's index here is also its index in the test's list of drawn pictures, so a
// duplicate can be reported by the earlier case's name.
constexpr std::array kCases = {
    GlyphCase{Symbol::Asterisk, "*", 8, 1},     GlyphCase{Symbol::Slash, "/", 8, 1},
    GlyphCase{Symbol::Dollar, "$", 8, 1},       GlyphCase{Symbol::Equals, "=", 8, 2},
    GlyphCase{Symbol::Percent, "%", 12, 3},     GlyphCase{Symbol::DoubleQuote, "\"", 8, 2},
    GlyphCase{Symbol::Number, "#", 8, 1},       GlyphCase{Symbol::Semicolon, ";", 8, 2},
    GlyphCase{Symbol::At, "@", 12, 1},          GlyphCase{Symbol::Question, "?", 8, 2},
    GlyphCase{Symbol::Exclamation, "!", 8, 2},  GlyphCase{Symbol::GreaterThan, ">", 8, 1},
    GlyphCase{Symbol::Tilde, "~", 8, 1},        GlyphCase{Symbol::LessThan, "<", 8, 1},
    GlyphCase{Symbol::Circumflex, "^", 8, 1},   GlyphCase{Symbol::Colon, ":", 8, 2},
    GlyphCase{Symbol::Minus, "-", 8, 1},        GlyphCase{Symbol::Pound, "£", 8, 1},
    GlyphCase{Symbol::Plus, "+", 8, 1},         GlyphCase{Symbol::Euro, "€", 8, 1},
};

// Only exactly opaque black, 0xFF000000, counts; every other colour, white included, does not.
bool IsBlack(const QImage& image, int x, int y) { return image.pixel(x, y) == 0xFF000000; }

// True when no pixel in column x is black, including for a zero-height picture.
bool ColumnIsWhite(const QImage& image, int x) {
  for (int y = 0; y < image.height(); ++y) {
    if (IsBlack(image, x, y)) return false;
  }
  return true;
}

// The number of groups of black pixels that touch, side or corner.
int Pieces(const QImage& image) {
  // One flag per pixel, indexed y * width + x; an 8 by 13 picture has 104.
  std::vector<bool> seen(image.width() * image.height());
  int pieces = 0;
  for (int start = 0; start < static_cast<int>(seen.size()); ++start) {
    // A black pixel not yet reached starts a new piece, and the fill from it marks every pixel
    // joined to it, so each piece is counted once.
    if (seen[start] || !IsBlack(image, start % image.width(), start / image.width())) continue;
    ++pieces;
    std::vector<int> open{start};
    seen[start] = true;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      // The nine offsets take in the four corners, so diagonal neighbours join, and the pixel
      // itself, which is already seen.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % image.width() + dx;
          const int y = at / image.width() + dy;
          // valid is checked first, so an offset off the edge, such as x = -1 from column 0, never
          // reaches seen.
          if (!image.valid(x, y) || !IsBlack(image, x, y) || seen[y * image.width() + x]) continue;
          seen[y * image.width() + x] = true;
          open.push_back(y * image.width() + x);
        }
      }
    }
  }
  return pieces;
}

TEST(SymbolGlyphTest, EachSymbolHasItsOwnBlackOnWhitePictureOfItsShape) {
  std::vector<QImage> drawn;
  for (const GlyphCase& glyph : kCases) {
    SCOPED_TRACE(glyph.name);
    const QImage image = SymbolGlyph(glyph.symbol);
    EXPECT_EQ(image.width(), glyph.width);
    EXPECT_EQ(image.height(), 13);
    EXPECT_EQ(image.format(), QImage::Format_Mono);
    EXPECT_THAT(image.colorTable(), ElementsAre(0xFFFFFFFF, 0xFF000000));
    // At least one edge column must be blank; the test does not require which one.
    EXPECT_TRUE(ColumnIsWhite(image, 0) || ColumnIsWhite(image, image.width() - 1));
    EXPECT_EQ(Pieces(image), glyph.pieces);
    // Each picture is compared with every earlier one, so twenty cases make 190 comparisons.
    for (std::size_t other = 0; other < drawn.size(); ++other) {
      EXPECT_NE(image, drawn[other]) << "the same picture as " << kCases[other].name;
    }
    drawn.push_back(image);
  }
}

}  // namespace
