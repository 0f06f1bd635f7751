/*
 * Rasterises glyphs on demand into one square coverage texture and remembers where each one went.
 * Get looks in the map first; on a miss it asks Place for room, draws the bitmap and uploads it.
 * Place fills shelves from left to right, and when nothing fits, Reset clears the map and the
 * texture and raises the generation. Glyph references and texture coordinates taken before that
 * are void, so whoever keeps them must compare Generation.
 */
#include "render/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "render/gl/GlError.h"

namespace redline {

// The info points into bytes instead of copying them, so the bytes must stay unchanged for as long
// as the info is used.
struct FontAtlas::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {
// In the order of Style, whose values index the loaded faces.
constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};
// An empty texel between glyphs keeps bilinear filtering from picking up a neighbour.
constexpr int kPadding = 1;
constexpr int kSolid = 4;  // the covered patch in the corner

}  // namespace

namespace {
std::unique_ptr<FontAtlas::Face> ReadFace(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto face = std::make_unique<FontAtlas::Face>();
  face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0)))
    return nullptr;
  return face;
}
}  // namespace

FontAtlas::FontAtlas(const GlApi& gl, const std::filesystem::path& fontDirectory)
    : texture_(gl, kSize, kSize, GlTexture::Format::Coverage, nullptr) {
  // An unreadable file leaves a null in its slot, so the later faces keep their index; only the
  // regular one is required.
  for (const char* file : kFiles) faces_.push_back(ReadFace(fontDirectory / file));
  if (!faces_[0]) throw GlError("font " + (fontDirectory / kFiles[0]).string() + " cannot be read");
  Reset();
}

// Defined here because deleting the faces needs the complete Face type.
FontAtlas::~FontAtlas() = default;

const FontAtlas::Face& FontAtlas::FaceFor(Style style) const {
  const auto& f = faces_[static_cast<std::size_t>(style)];
  return f ? *f : *faces_[0];  // a missing style falls back to the regular face
}

void FontAtlas::Reset() {
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize, 0);
  for (int y = 0; y < kSolid; ++y)
    for (int x = 0; x < kSolid; ++x) clear[static_cast<std::size_t>(y * kSize + x)] = 255;
  texture_.Update(0, 0, kSize, kSize, clear.data());
  glyphs_.clear();
  // The first shelf starts to the right of the solid patch, at x = 5, so no glyph overwrites it.
  shelfX_ = kSolid + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kSolid;
  ++generation_;
}

std::array<Vector2, 4> FontAtlas::SolidUv() const {
  const float c = 2.0f / kSize;  // the patch's centre: bilinear filtering stays inside it
  return {Vector2{c, c}, Vector2{c, c}, Vector2{c, c}, Vector2{c, c}};
}

// Finds the top-left texel for a w by h bitmap. When the row is full, a new shelf starts below the
// tallest glyph so far: a shelf at 0 with height 20 is followed by one at 21. A failed call may
// already have moved to a new shelf, which does not matter because Get then calls Reset.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (w + kPadding > kSize || h + kPadding > kSize) return false;
  if (shelfX_ + w + kPadding > kSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Get(std::uint32_t codePoint, int pixelSize, Style style) {
  // Sizes outside the range share the nearest entry: 300 returns the glyph for 256.
  pixelSize = std::clamp(pixelSize, 1, 256);
  const auto key = std::make_tuple(static_cast<int>(style), codePoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const Face& face = FaceFor(style);
  const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
  Glyph g;
  const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codePoint));
  int advance = 0, bearing = 0;
  // Index 0 is the font's own missing-glyph entry, so it counts as absent.
  if (index != 0) {
    g.present = true;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A blank such as the space has no bitmap and keeps only its advance.
    if (w > 0 && h > 0) {
      int px = 0, py = 0;
      if (!Place(w, h, px, py)) {
        Reset();
        // Too big even for an empty atlas: the glyph is stored with its advance and no size, so
        // the next request finds it in the map instead of resetting again.
        if (!Place(w, h, px, py)) return glyphs_[key] = g;
      }
      std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      stbtt_MakeGlyphBitmap(&face.info, bitmap.data(), w, h, w, scale, scale, index);
      texture_.Update(px, py, w, h, bitmap.data());  // rows top-down: texture row py is the glyph's top
      g.uvMin = {static_cast<float>(px) / kSize, static_cast<float>(py) / kSize};
      g.uvMax = {static_cast<float>(px + w) / kSize, static_cast<float>(py + h) / kSize};
      g.size = {static_cast<float>(w), static_cast<float>(h)};
      // stb_truetype counts y downwards from the baseline, so a glyph reaching 3 pixels below it
      // has y1 = 3 and gets the offset -3.
      g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    }
  } else {
    g.advance = static_cast<float>(pixelSize) * 0.6f;
  }
  return glyphs_[key] = g;
}

FontAtlas::Metrics FontAtlas::LineMetrics(int pixelSize) const {
  const Face& face = *faces_[0];
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(std::max(1, pixelSize)));
  // The font gives its descent as a negative number; the sign is turned to match Metrics.
  return {static_cast<float>(ascent) * scale, static_cast<float>(-descent) * scale, static_cast<float>(gap) * scale};
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize, Style style) const {
  const Face& face = FaceFor(style);
  const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(std::max(1, pixelSize)));
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left), static_cast<int>(right))) *
         scale;
}

}  // namespace redline
