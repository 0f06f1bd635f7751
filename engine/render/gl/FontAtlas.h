#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/math/Vector2.h"
#include "render/gl/GlTexture.h"

namespace redline {

// The game's font stack, shaped by HarfBuzz and rasterised by FreeType on first use into one
// coverage texture: the DejaVu faces (regular, bold, oblique, bold oblique) first, then
// Lohit Devanagari for Hindi and Symbola for emoji, each stretch of text set in the first face
// that has its characters. A character no face has shapes to a missing glyph (the text painter
// draws a hollow box). When the atlas fills up it starts over.
class FontAtlas {
 public:
  enum class Style { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

  struct Glyph {
    bool present = false;   // rasterised (false for blanks and missing glyphs)
    Vector2 uvMin, uvMax;   // uvMin is the glyph's top-left texel
    Vector2 size;           // bitmap pixels
    Vector2 offset;         // bitmap's bottom left from the glyph's origin, y up
  };
  // One glyph of shaped text, in logical order.
  struct Shaped {
    int face = 0;
    std::uint32_t index = 0;     // the glyph in its face
    bool missing = false;        // no face of the stack has the character
    std::uint32_t codePoint = 0; // the first character of its cluster (for line breaking)
    float advance = 0.0f;
    Vector2 offset;              // from the pen, y up
  };
  struct Metrics {
    float ascent = 0.0f;   // above the baseline, pixels
    float descent = 0.0f;  // below it (positive)
    float lineGap = 0.0f;
  };

  static constexpr int kSize = 1024;
  struct Face;  // one loaded font file with its shaping font

  // fontRoot holds the faces' folders (Debian's /usr/share/fonts/truetype). Throws GlError
  // when the regular face cannot be read; a missing fallback only loses its characters.
  FontAtlas(const GlApi& gl, const std::filesystem::path& fontRoot);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Shapes a line of code points (no line breaks) set in style at pixelSize (the height from
  // the regular face's descent to its ascent).
  std::vector<Shaped> Shape(const std::vector<std::uint32_t>& text, int pixelSize, Style style);
  const Glyph& Get(int face, std::uint32_t index, int pixelSize);
  Metrics LineMetrics(int pixelSize) const;

  const GlTexture& Texture() const { return texture_; }
  // A small all-covered patch, for solid quads drawn from this texture.
  std::array<Vector2, 4> SolidUv() const;
  // Bumped whenever the atlas starts over (cached glyph placements are void).
  int Generation() const { return generation_; }

 private:
  // The faces tried for style, in order.
  std::vector<int> Stack(Style style) const;
  int FaceHaving(const std::vector<int>& stack, std::uint32_t codePoint) const;
  // The em size in pixels that gives the regular face's line pixelSize tall.
  double EmPixels(int pixelSize) const;
  void SetSize(Face& face, int pixelSize) const;
  bool Place(int w, int h, int& x, int& y);
  void Reset();

  struct Library;
  std::unique_ptr<Library> library_;
  std::vector<std::unique_ptr<Face>> faces_;  // null where a file could not be read
  GlTexture texture_;
  std::map<std::tuple<int, std::uint32_t, int>, Glyph> glyphs_;
  // Labels are drawn every frame with the same texts: each line is shaped once.
  std::map<std::tuple<std::vector<std::uint32_t>, int, Style>, std::vector<Shaped>> shaped_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int generation_ = 0;
};

}  // namespace redline
