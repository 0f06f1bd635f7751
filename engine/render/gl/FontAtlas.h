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

// Glyphs of the DejaVu faces (regular, bold, oblique, bold oblique) rasterised by
// stb_truetype on first use into one coverage texture. A code point the font lacks has no
// glyph (the text painter draws a placeholder box). When the atlas fills up it starts over.
class FontAtlas {
 public:
  enum class Style { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

  struct Glyph {
    bool present = false;   // the font has this code point
    Vector2 uvMin, uvMax;   // uvMin is the glyph's top-left texel
    Vector2 size;           // bitmap pixels
    Vector2 offset;         // bitmap's bottom left from the pen, y up
    float advance = 0.0f;
  };
  struct Metrics {
    float ascent = 0.0f;   // above the baseline, pixels
    float descent = 0.0f;  // below it (positive)
    float lineGap = 0.0f;
  };

  static constexpr int kSize = 1024;
  struct Face;  // one loaded font file

  // Throws GlError when the regular face cannot be read.
  FontAtlas(const GlApi& gl, const std::filesystem::path& fontDirectory);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  const Glyph& Get(std::uint32_t codePoint, int pixelSize, Style style = Style::Regular);
  Metrics LineMetrics(int pixelSize) const;
  float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize, Style style) const;

  const GlTexture& Texture() const { return texture_; }
  // A small all-covered patch, for solid quads drawn from this texture.
  std::array<Vector2, 4> SolidUv() const;
  // Bumped whenever the atlas starts over (cached glyph placements are void).
  int Generation() const { return generation_; }

 private:
  const Face& FaceFor(Style style) const;
  bool Place(int w, int h, int& x, int& y);
  void Reset();

  std::vector<std::unique_ptr<Face>> faces_;
  GlTexture texture_;
  std::map<std::tuple<int, std::uint32_t, int>, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int generation_ = 0;
};

}  // namespace redline
