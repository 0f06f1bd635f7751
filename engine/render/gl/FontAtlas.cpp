/*
 * Turns lines of code points into placed glyphs, and glyphs into patches of one shared texture.
 * Shape splits a line by face and runs each stretch through HarfBuzz; Get takes the face and glyph
 * index that come out, rasterises them with FreeType and packs the bitmap through Place. Both go
 * through SetSize, because a face carries one current size and the two calls may want different
 * ones. Shaped lines hold no texture coordinates and survive a Reset, while glyphs are dropped by
 * it and generation_ tells their holders.
 */
#include "render/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "render/gl/GlError.h"

namespace redline {

// FT_Done_FreeType also ends whatever faces are still open, so the faces have to be released
// before this runs.
struct FontAtlas::Library {
  FT_Library ft = nullptr;
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

struct FontAtlas::Face {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  // Starts at a value no real em size equals, so the first SetSize takes effect.
  double sizedAt = -1;  // the em size last set, pixels
  ~Face() {
    if (hb) hb_font_destroy(hb);  // holds a reference to ft, released with it
    else if (ft) FT_Done_Face(ft);
  }
};

namespace {
// The styles first, by Style's value, then the fallbacks in the order tried.
constexpr const char* kFiles[] = {"dejavu/DejaVuSans.ttf",         "dejavu/DejaVuSans-Bold.ttf",
                                  "dejavu/DejaVuSans-Oblique.ttf", "dejavu/DejaVuSans-BoldOblique.ttf",
                                  "lohit-devanagari/Lohit-Devanagari.ttf", "ancient-scripts/Symbola_hint.ttf"};
// Also the index in kFiles of the first fallback, where Stack starts looking for further faces.
constexpr int kStyles = 4;
// An empty texel between neighbours keeps filtering from mixing one glyph's edge into the next.
constexpr int kPadding = 1;
constexpr int kSolid = 4;  // the covered patch in the corner
}  // namespace

FontAtlas::FontAtlas(const GlApi& gl, const std::filesystem::path& fontRoot)
    : library_(std::make_unique<Library>()), texture_(gl, kSize, kSize, GlTexture::Format::Coverage, nullptr) {
  if (FT_Init_FreeType(&library_->ft) != 0) throw GlError("FreeType cannot start");
  for (const char* file : kFiles) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library_->ft, (fontRoot / file).c_str(), 0, &face->ft) != 0 || !FT_IS_SCALABLE(face->ft)) {
      // A file that opens but has no outlines is closed here; clearing the pointer keeps ~Face
      // from freeing it again.
      if (face->ft) FT_Done_Face(face->ft);
      face->ft = nullptr;
      // The empty slot keeps later faces at their index in kFiles, which Style's values and
      // kStyles rely on.
      faces_.push_back(nullptr);
      continue;
    }
    // The shaping font takes over the face and frees it with itself.
    face->hb = hb_ft_font_create_referenced(face->ft);
    FT_Done_Face(face->ft);
    faces_.push_back(std::move(face));
  }
  // EmPixels, LineMetrics and Stack use face 0 without checking it.
  if (!faces_[0]) throw GlError("font " + (fontRoot / kFiles[0]).string() + " cannot be read");
  Reset();
}

FontAtlas::~FontAtlas() {
  faces_.clear();  // before the library
}

std::vector<int> FontAtlas::Stack(Style style) const {
  std::vector<int> stack;
  const int own = static_cast<int>(style);
  stack.push_back(faces_[static_cast<std::size_t>(own)] ? own : 0);  // a missing style falls back to regular
  for (int i = kStyles; i < static_cast<int>(faces_.size()); ++i)
    if (faces_[static_cast<std::size_t>(i)]) stack.push_back(i);
  return stack;
}

int FontAtlas::FaceHaving(const std::vector<int>& stack, std::uint32_t codePoint) const {
  for (int f : stack)
    if (FT_Get_Char_Index(faces_[static_cast<std::size_t>(f)]->ft, codePoint) != 0) return f;
  return -1;
}

// Font units cancel out: with an ascender of 1800, a descender of -600 and 2000 units per em, a
// pixelSize of 24 gives 24 * 2000 / 2400 = 20. Fallback faces get this same em, so mixed text
// keeps one scale.
double FontAtlas::EmPixels(int pixelSize) const {
  const FT_Face regular = faces_[0]->ft;
  const double line = static_cast<double>(regular->ascender - regular->descender);
  return std::clamp(pixelSize, 1, 256) * static_cast<double>(regular->units_per_EM) / line;
}

void FontAtlas::SetSize(Face& face, int pixelSize) const {
  const double em = EmPixels(pixelSize);
  if (face.sizedAt == em) return;
  // FreeType takes 26.6 fixed point, so an em of 20.5 is passed as 1312; at 72 dpi a point is a
  // pixel, and width 0 means the same as the height.
  FT_Set_Char_Size(face.ft, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
  // HarfBuzz keeps its own scale and would go on shaping at the old size without this call.
  hb_ft_font_changed(face.hb);
  face.sizedAt = em;
}

std::vector<FontAtlas::Shaped> FontAtlas::Shape(const std::vector<std::uint32_t>& text, int pixelSize, Style style) {
  auto key = std::make_tuple(text, pixelSize, style);
  if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
  if (shaped_.size() >= 2048) shaped_.clear();  // texts that change every frame (timers) come and go
  std::vector<Shaped> out;
  const std::vector<int> stack = Stack(style);
  // Stretches of one face: a character no face has, and the marks and joiners that follow a
  // character, stay in the stretch before them.
  std::size_t start = 0;
  while (start < text.size()) {
    int face = FaceHaving(stack, text[start]);
    const bool missing = face < 0;
    if (missing) face = stack.front();
    std::size_t end = start + 1;
    while (end < text.size()) {
      const hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), text[end]);
      const bool mark = c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                        c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
                        c == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
      const int next = FaceHaving(stack, text[end]);
      // A mark is never split from its base, even when another face has it, because HarfBuzz can
      // only position the two together within one buffer.
      if (!mark && next != face && !(missing && next < 0)) break;
      ++end;
    }
    Face& f = *faces_[static_cast<std::size_t>(face)];
    SetSize(f, pixelSize);
    hb_buffer_t* buffer = hb_buffer_create();
    // The buffer sees only this stretch, so clusters count from its beginning: with start 5,
    // cluster 2 is text[7].
    hb_buffer_add_codepoints(buffer, text.data() + start, static_cast<int>(end - start), 0,
                             static_cast<int>(end - start));
    // Shaping needs a direction and script, which are derived here from the characters themselves.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(f.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      Shaped s;
      s.face = face;
      s.index = info[i].codepoint;
      s.codePoint = text[start + info[i].cluster];
      s.missing = missing || s.index == 0;
      // Positions come back in 1/64 pixel, like the size set on the face: 640 is 10 pixels.
      s.advance = static_cast<float>(pos[i].x_advance) / 64.0f;
      s.offset = {static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f};
      if (s.missing) s.advance = static_cast<float>(pixelSize) * 0.6f;
      out.push_back(s);
    }
    hb_buffer_destroy(buffer);
    start = end;
  }
  return shaped_[std::move(key)] = out;
}

// Used both to set up the atlas and to empty it when full. The first shelf begins beside the solid
// patch, at x = 4 + 1 = 5, so no glyph overwrites it.
void FontAtlas::Reset() {
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize, 0);
  for (int y = 0; y < kSolid; ++y)
    for (int x = 0; x < kSolid; ++x) clear[static_cast<std::size_t>(y * kSize + x)] = 255;
  texture_.Update(0, 0, kSize, kSize, clear.data());
  glyphs_.clear();
  shelfX_ = kSolid + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kSolid;
  ++generation_;
}

std::array<Vector2, 4> FontAtlas::SolidUv() const {
  const float c = 2.0f / kSize;  // the patch's centre: bilinear filtering stays inside it
  return {Vector2{c, c}, Vector2{c, c}, Vector2{c, c}, Vector2{c, c}};
}

// Fills shelves from left to right. At shelfX_ 1000 a glyph 30 wide would need 1031 texels, so a
// new shelf opens below the tallest glyph of the old one, plus padding. On failure x and y are
// untouched, though the shelf may have moved on.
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

// The reference points into glyphs_ and holds until a later Get has to start the atlas over.
// Failures and blanks are stored too, as glyphs that are not present, so they are not rasterised
// again.
const FontAtlas::Glyph& FontAtlas::Get(int face, std::uint32_t index, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  const auto key = std::make_tuple(face, index, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[static_cast<std::size_t>(face)] || index == 0)
    return glyphs_[key] = g;
  Face& f = *faces_[static_cast<std::size_t>(face)];
  SetSize(f, pixelSize);
  if (FT_Load_Glyph(f.ft, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
      FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return glyphs_[key] = g;
  const FT_Bitmap& bitmap = f.ft->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  if (w <= 0 || h <= 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyphs_[key] = g;
  int px = 0, py = 0;
  if (!Place(w, h, px, py)) {
    // Drops every glyph placed so far, including those already fetched for the current frame;
    // callers notice by Generation.
    Reset();
    if (!Place(w, h, px, py)) return glyphs_[key] = g;
  }
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Rows may be padded: with w 5 and pitch 8, row 2 starts at byte 16 of the bitmap but at 10 of
  // the packed copy.
  for (int y = 0; y < h; ++y)
    std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, w, rows.begin() + y * w);
  texture_.Update(px, py, w, h, rows.data());  // rows top-down: texture row py is the glyph's top
  g.present = true;
  g.uvMin = {static_cast<float>(px) / kSize, static_cast<float>(py) / kSize};
  g.uvMax = {static_cast<float>(px + w) / kSize, static_cast<float>(py + h) / kSize};
  g.size = {static_cast<float>(w), static_cast<float>(h)};
  // bitmap_top is the top edge above the baseline; a glyph 14 high with its top at 10 has its
  // bottom at -4.
  g.offset = {static_cast<float>(f.ft->glyph->bitmap_left), static_cast<float>(f.ft->glyph->bitmap_top - h)};
  return glyphs_[key] = g;
}

// Ascent and descent add up to pixelSize within EmPixels' range: 1800 and -600 units at size 24
// give 18 and 6. A negative gap counts as none.
FontAtlas::Metrics FontAtlas::LineMetrics(int pixelSize) const {
  const FT_Face regular = faces_[0]->ft;
  const double scale = EmPixels(std::max(1, pixelSize)) / regular->units_per_EM;
  const double gap = regular->height - (regular->ascender - regular->descender);
  return {static_cast<float>(regular->ascender * scale), static_cast<float>(-regular->descender * scale),
          static_cast<float>(std::max(0.0, gap) * scale)};
}

}  // namespace redline
