/*
 * Trims, splits and joins UTF-8 text and finds word edges. Trimming and word edges go by whole
 * code points, using Utf8 to step and UnicodeProperties to classify, while splitting and joining
 * work on bytes. The trims return views into the caller's text, so that text must outlive them;
 * Split and Join return copies.
 */
#include "core/text/TextUtil.h"

#include "core/text/UnicodeProperties.h"
#include "core/text/Utf8.h"

namespace redline {

std::string_view TextUtil::TrimStart(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = pos;
    // Decode moves next, not pos, so the first character that is not white space stays in the
    // result.
    if (!UnicodeProperties::IsWhiteSpace(Utf8::Decode(text, next))) break;
    pos = next;
  }
  return text.substr(pos);
}

std::string_view TextUtil::TrimEnd(std::string_view text) {
  size_t pos = text.size();
  while (pos > 0) {
    size_t prev = pos;
    if (!UnicodeProperties::IsWhiteSpace(Utf8::DecodeBefore(text, prev))) break;
    pos = prev;
  }
  return text.substr(0, pos);
}

std::string_view TextUtil::Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::vector<std::string> TextUtil::Split(std::string_view text, std::string_view separator, bool removeEmpty) {
  std::vector<std::string> parts;
  auto add = [&](std::string_view piece) {
    if (!removeEmpty || !piece.empty()) parts.emplace_back(piece);
  };
  // find with an empty separator matches at start without moving on, so the loop below would never
  // end.
  if (separator.empty()) {
    add(text);
    return parts;
  }
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    add(text.substr(start, at - start));
    start = at + separator.size();
  }
  // What follows the last separator is a piece too, so "a," gives "a" and "".
  add(text.substr(start));
  return parts;
}

std::string TextUtil::Join(std::span<const std::string> parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

bool TextUtil::IsWordBoundary(std::string_view text, size_t pos) {
  if (pos > text.size()) return false;
  bool before = false;
  bool after = false;
  if (pos > 0) {
    size_t p = pos;
    before = UnicodeProperties::IsWordCharacter(Utf8::DecodeBefore(text, p));
  }
  if (pos < text.size()) {
    size_t p = pos;
    after = UnicodeProperties::IsWordCharacter(Utf8::Decode(text, p));
  }
  // In "ab c", offset 2 lies between 'b' and a space, so it is a boundary; offset 1 has word
  // characters on both sides and is not.
  return before != after;
}

}  // namespace redline
