/*
 * Splits marked-up text into runs of one colour and style in a single left-to-right pass. ReadTag
 * decides whether a bracketed piece is a tag, and Parse keeps the open tags in a list from which
 * the current style is recomputed after each change. Strip joins the runs of the same parse, so
 * the plain text always agrees with what the runs show.
 */
#include "ui/RichText.h"

#include <optional>
#include <string>

#include "core/math/Color32.h"

namespace redline {
namespace {

// Size tags are recognised and matched so that their markup disappears, but their number is not
// kept and does not affect the runs.
enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
};

// The match is exact and case-sensitive, so "Red" is not a colour and its tag stays visible as
// text.
std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"red", Color::Red()},         {"green", Color(0.0f, 0.5f, 0.0f)}, {"blue", Color::Blue()},
      {"white", Color::White()},     {"black", Color::Black()},          {"yellow", Color::Yellow()},
      {"cyan", Color::Cyan()},       {"magenta", Color::Magenta()},      {"grey", Color::Gray()},
      {"gray", Color::Gray()},       {"orange", Color(1.0f, 0.647f, 0.0f)},
  };
  for (const auto& n : kNames)
    if (n.name == name) return n.color;
  return std::nullopt;
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The tag spelled by body (the text between '<' and '>'), if it is one we know.
std::optional<Tag> ReadTag(std::string_view body) {
  Tag tag;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (body == "color") tag.kind = TagKind::Color;
    else if (body == "b") tag.kind = TagKind::Bold;
    else if (body == "i") tag.kind = TagKind::Italic;
    else if (body == "size") tag.kind = TagKind::Size;
    else return std::nullopt;
    return tag;
  }
  if (body == "b") {
    tag.kind = TagKind::Bold;
    return tag;
  }
  if (body == "i") {
    tag.kind = TagKind::Italic;
    return tag;
  }
  if (body.starts_with("size=")) {
    if (!IsDigits(body.substr(5))) return std::nullopt;
    tag.kind = TagKind::Size;
    return tag;
  }
  if (body.starts_with("color=")) {
    std::string_view value = body.substr(6);
    // Quotes are optional but must come as a pair; a lone quote stays in the value and makes the
    // lookup fail.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    tag.kind = TagKind::Color;
    if (!value.empty() && value.front() == '#') {
      // Only the six- and eight-digit forms, as colour tags are written.
      if (value.size() != 7 && value.size() != 9) return std::nullopt;
      const auto c = Color32::ParseHex(value);
      if (!c) return std::nullopt;
      tag.color = c->ToColor();
      return tag;
    }
    const auto named = NamedColor(value);
    if (!named) return std::nullopt;
    tag.color = *named;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& baseColor) {
  std::vector<TextRun> runs;
  std::vector<Tag> open;
  TextRun current{"", baseColor, false, false};
  // Later tags override earlier ones, so the innermost open colour wins and closing it brings back
  // the one outside. Bold stays on until the last open bold tag is closed.
  const auto style = [&] {
    TextRun s{"", baseColor, false, false};
    for (const Tag& t : open) {
      if (t.kind == TagKind::Color) s.color = t.color;
      if (t.kind == TagKind::Bold) s.bold = true;
      if (t.kind == TagKind::Italic) s.italic = true;
    }
    return s;
  };
  const auto flush = [&] {
    if (current.text.empty()) return;
    // Merging equal neighbours keeps tags without visible effect from splitting a run:
    // "a<size=20>b</size>" gives one run, "ab".
    if (!runs.empty() && runs.back().color == current.color && runs.back().bold == current.bold &&
        runs.back().italic == current.italic) {
      runs.back().text += current.text;
    } else {
      runs.push_back(current);
    }
    current.text.clear();
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t end = text.find('>', i + 1);
      if (end != std::string_view::npos) {
        if (auto tag = ReadTag(text.substr(i + 1, end - i - 1))) {
          bool applied = true;
          if (tag->closing) {
            applied = false;
            // Searching from the end closes the innermost tag of that kind, even when tags
            // overlap: in "<b><i>x</b>y</i>" x is bold italic and y only italic.
            for (std::size_t k = open.size(); k-- > 0;)
              if (open[k].kind == tag->kind) {
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                applied = true;
                break;
              }
          } else {
            open.push_back(*tag);
          }
          if (applied) {
            // The collected text must be stored before the style changes, or it would take on the
            // new one.
            flush();
            const TextRun s = style();
            current.color = s.color;
            current.bold = s.bold;
            current.italic = s.italic;
            i = end + 1;
            continue;
          }
        }
      }
    }
    // A '<' that starts no applied tag also ends up here, and scanning resumes right after it. In
    // "1 < 2 <b>x</b>" the first '<' pairs with the '>' of "<b>", is rejected and shown, and "<b>"
    // is still found later.
    current.text += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // The base colour does not matter here, since only the text is used.
  for (const TextRun& r : Parse(text, Color::White())) out += r.text;
  return out;
}

}  // namespace redline
