#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/Vector2.h"
#include "render/gl/FontAtlas.h"
#include "render/gl/UiBatch.h"
#include "ui/TextRun.h"

namespace redline {

// Lays out styled text in a box and adds its glyph quads to a UI batch: lines wrap at word
// gaps to the box's width and at '\n', each line is centred, the block is centred in the box.
// Each run is shaped by the font stack (ligatures, marks, kerning, fallback faces); a
// character no face has shows as a hollow box.
class TextPainter {
 public:
  explicit TextPainter(FontAtlas& font) : font_(font) {}

  // The box on the screen: its bottom-left corner and its unit x and y directions (a rotated
  // or scaled element), and its size in its own units.
  struct Box {
    Vector2 origin;
    Vector2 xAxis{1.0f, 0.0f};
    Vector2 yAxis{0.0f, 1.0f};
    Vector2 size;
  };

  void Draw(UiBatch& batch, const std::vector<TextRun>& runs, int pixelSize, const Box& box, float alpha);
  // The width and height the text takes unwrapped (one line per '\n').
  Vector2 Measure(const std::vector<TextRun>& runs, int pixelSize);
  // The same, wrapped as Draw wraps it to a box this wide; a word wider than the box counts at
  // its own width, so a text fits its box exactly when both results are within the box's size.
  Vector2 Measure(const std::vector<TextRun>& runs, int pixelSize, float wrapWidth);

  // UTF-8 to code points; a malformed sequence gives U+FFFD and resynchronises.
  static std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);

 private:
  struct Item {
    std::uint32_t codePoint;  // the first character of the glyph's cluster; '\n' for a break
    FontAtlas::Shaped glyph;
    Color color;
    float advance;
  };
  std::vector<Item> Items(const std::vector<TextRun>& runs, int pixelSize);
  std::vector<std::pair<std::size_t, std::size_t>> Lines(const std::vector<Item>& items, float width) const;

  FontAtlas& font_;
};

}  // namespace redline
