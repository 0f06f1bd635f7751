/*
 * Turns styled runs into centred, wrapped glyph quads. Draw and both Measure overloads take the
 * same path: Items decodes each run and shapes it into a flat item list, then Lines splits that
 * list into index ranges by advance width. Because measuring and drawing share these steps, they
 * agree on where lines break. Draw then walks the ranges with a pen and a baseline in the box's
 * own units, y pointing up, and maps each quad to the screen through the box's axes. Glyph images
 * come from the font atlas, whose generation Draw watches while it works.
 */
#include "render/gl/TextPainter.h"

#include <algorithm>

namespace redline {

std::vector<std::uint32_t> TextPainter::DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) { cp = b; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // j ends at the first byte that does not continue the sequence. For E2 82 41 it stops at 2, so
    // one U+FFFD is emitted and decoding resumes at 41, which still comes out as 'A'.
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= s.size() || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) break;
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    }
    const bool complete = j == static_cast<std::size_t>(extra) + 1;
    // The smallest code point each length may encode. C0 80 decodes to 0, below 0x80, so this
    // overlong form becomes a single U+FFFD and both bytes are consumed. Surrogates and values
    // above 0x10FFFF are rejected the same way.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    const bool valid = complete && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : 0xFFFD);
    i += complete ? j : std::max<std::size_t>(1, j);
  }
  return out;
}

std::vector<TextPainter::Item> TextPainter::Items(const std::vector<TextRun>& runs, int pixelSize) {
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    const auto style = static_cast<FontAtlas::Style>((run.bold ? 1 : 0) + (run.italic ? 2 : 0));
    std::vector<std::uint32_t> line;
    // Shapes the text gathered since the last break, so '\n' is never passed to the shaper. Runs
    // are shaped separately, so no ligature or kerning spans two of them.
    auto shapeLine = [&] {
      for (const FontAtlas::Shaped& g : font_.Shape(line, pixelSize, style))
        items.push_back({g.codePoint, g, run.color, g.advance});
      line.clear();
    };
    for (std::uint32_t cp : DecodeUtf8(run.text)) {
      if (cp == 0xFE0F || cp == 0x200D) continue;  // the emoji face has one presentation and no joined forms
      if (cp != '\n') {
        line.push_back(cp);
        continue;
      }
      shapeLine();
      items.push_back({'\n', {}, run.color, 0.0f});
    }
    shapeLine();
  }
  return items;
}

// Returns half-open ranges [first, last) into items. The '\n' or space a line breaks at belongs to
// neither line. There is at least one range, even for no items, and a width of 0 turns wrapping
// off.
std::vector<std::pair<std::size_t, std::size_t>> TextPainter::Lines(const std::vector<Item>& items, float width) const {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0, lastSpace = std::string_view::npos;
  float pen = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t cp = items[i].codePoint;
    if (cp == '\n') {
      lines.emplace_back(start, i);
      start = i + 1;
      pen = 0.0f;
      lastSpace = std::string_view::npos;
      continue;
    }
    if (cp == ' ') lastSpace = i;
    pen += items[i].advance;
    // A space may hang over the edge without causing a break, and i > start keeps at least one
    // item on each line, so a glyph wider than the box cannot stall the loop.
    if (width > 0.0f && pen > width && i > start && cp != ' ') {
      const std::size_t end = lastSpace != std::string_view::npos && lastSpace > start ? lastSpace : i;
      lines.emplace_back(start, end);
      start = end == i ? i : end + 1;
      lastSpace = std::string_view::npos;
      pen = 0.0f;
      // The items already carried over to the new line count towards it. With advances of 10 and
      // width 50, "aaa bbb" overflows at item 5, ends the first line at the space (3), and
      // restarts at 4 with pen 20.
      for (std::size_t k = start; k <= i; ++k) pen += items[k].advance;
    }
  }
  lines.emplace_back(start, items.size());
  return lines;
}

Vector2 TextPainter::Measure(const std::vector<TextRun>& runs, int pixelSize) { return Measure(runs, pixelSize, 0.0f); }

Vector2 TextPainter::Measure(const std::vector<TextRun>& runs, int pixelSize, float wrapWidth) {
  const auto items = Items(runs, pixelSize);
  const auto m = font_.LineMetrics(pixelSize);
  const auto lines = Lines(items, wrapWidth);
  float widest = 0.0f;
  for (auto [a, b] : lines) {
    float w = 0.0f;
    for (std::size_t i = a; i < b; ++i) w += items[i].advance;
    widest = std::max(widest, w);
  }
  // A word the wrap had to cut counts whole.
  float word = 0.0f;
  for (const Item& it : items) {
    word = it.codePoint == ' ' || it.codePoint == '\n' ? 0.0f : word + it.advance;
    widest = std::max(widest, word);
  }
  // The gap counts only between lines: two lines with ascent 12, descent 4 and gap 2 take 34.
  return {widest, static_cast<float>(lines.size()) * (m.ascent + m.descent + m.lineGap) - m.lineGap};
}

void TextPainter::Draw(UiBatch& batch, const std::vector<TextRun>& runs, int pixelSize, const Box& box, float alpha) {
  if (alpha <= 0.0f || pixelSize <= 0) return;
  auto items = Items(runs, pixelSize);
  if (items.empty()) return;
  const int generation = font_.Generation();
  const auto m = font_.LineMetrics(pixelSize);
  const float lineHeight = m.ascent + m.descent + m.lineGap;
  const auto lines = Lines(items, box.size.x);
  const float blockHeight = static_cast<float>(lines.size()) * lineHeight - m.lineGap;
  // The first baseline lies one ascent below the top of the centred block. In a box 100 high, a
  // block of 34 has its top at 67, so with ascent 12 the baseline is 55.
  float baseline = (box.size.y + blockHeight) * 0.5f - m.ascent;
  const auto solid = font_.SolidUv();
  auto toScreen = [&](float x, float y) { return box.origin + box.xAxis * x + box.yAxis * y; };
  auto quad = [&](float x0, float y0, float x1, float y1, const std::array<Vector2, 4>& uv, const Color& c) {
    batch.Quad(font_.Texture(), {toScreen(x0, y0), toScreen(x0, y1), toScreen(x1, y1), toScreen(x1, y0)}, uv, c);
  };
  for (auto [a, b] : lines) {
    float width = 0.0f;
    for (std::size_t i = a; i < b; ++i) width += items[i].advance;
    float pen = (box.size.x - width) * 0.5f;
    for (std::size_t i = a; i < b; ++i) {
      const Item& it = items[i];
      Color c = it.color;
      c.a *= alpha;
      if (font_.Generation() != generation) return;  // the atlas started over mid-text; next frame redraws
      if (it.glyph.missing) {
        // Placeholder: a hollow box the height of a capital.
        const float w = it.advance * 0.8f, h = m.ascent * 0.75f, t = std::max(1.0f, pixelSize / 14.0f);
        const float x = pen + it.advance * 0.1f, y = baseline;
        quad(x, y, x + w, y + t, solid, c);
        quad(x, y + h - t, x + w, y + h, solid, c);
        quad(x, y, x + t, y + h, solid, c);
        quad(x + w - t, y, x + w, y + h, solid, c);
      } else if (const FontAtlas::Glyph& g = font_.Get(it.glyph.face, it.glyph.index, pixelSize); g.present) {
        const float x0 = pen + it.glyph.offset.x + g.offset.x, y0 = baseline + it.glyph.offset.y + g.offset.y;
        const float x1 = x0 + g.size.x, y1 = y0 + g.size.y;
        // uv order: bottom left, top left, top right, bottom right; atlas rows run top-down.
        const std::array<Vector2, 4> uv = {Vector2{g.uvMin.x, g.uvMax.y}, g.uvMin, Vector2{g.uvMax.x, g.uvMin.y},
                                           g.uvMax};
        quad(x0, y0, x1, y1, uv, c);
      }
      pen += it.advance;
    }
    baseline -= lineHeight;
  }
}

}  // namespace redline
