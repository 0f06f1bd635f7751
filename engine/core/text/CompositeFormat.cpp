/*
 * Expands numbered placeholders in a format string in one pass from left to right. Apply copies
 * plain text, collapses doubled braces and gives each remaining opening brace to ParseItem. A
 * parsed item says which argument to print, how to pad it and where scanning resumes; if parsing
 * fails or the argument is missing, the source text is copied instead.
 */
#include "core/text/CompositeFormat.h"

#include <cstdlib>
#include <optional>

#include "core/text/Utf8.h"

namespace redline {
namespace {

constexpr int kMaxAlignment = 100000;

struct Item {
  size_t index = 0;
  int alignment = 0;
  std::string format;
  size_t end = 0;  // just past the closing brace
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the item whose '{' is at `start`.
std::optional<Item> ParseItem(std::string_view text, size_t start) {
  Item item;
  size_t i = start + 1;
  auto skipSpaces = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
  while (i < text.size() && IsDigit(text[i])) {
    item.index = item.index * 10 + static_cast<size_t>(text[i] - '0');
    // Stopping here keeps a long run of digits from wrapping around to a small, valid index.
    if (item.index > 1000000) return std::nullopt;
    ++i;
  }
  skipSpaces();
  if (i < text.size() && text[i] == ',') {
    ++i;
    skipSpaces();
    bool left = i < text.size() && text[i] == '-';
    if (left) ++i;
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    int width = 0;
    while (i < text.size() && IsDigit(text[i])) {
      width = width * 10 + (text[i] - '0');
      // Checked after each digit, so width peaks at 1,000,009 before it is refused and cannot
      // overflow an int.
      if (width > kMaxAlignment) return std::nullopt;
      ++i;
    }
    item.alignment = left ? -width : width;
    skipSpaces();
  }
  if (i < text.size() && text[i] == ':') {
    for (++i; i < text.size(); ++i) {
      if (text[i] == '}') {
        // Inside the format part a doubled closing brace is a literal one, and pairs are taken
        // from the left: "{0:a}}b}" gives the format "a}b".
        if (i + 1 < text.size() && text[i + 1] == '}') {
          item.format.push_back('}');
          ++i;
          continue;
        }
        break;
      }
      if (text[i] == '{') return std::nullopt;
      item.format.push_back(text[i]);
    }
  }
  // Reached from every path, with or without a format part, so stray characters and an unclosed
  // item both end here.
  if (i >= text.size() || text[i] != '}') return std::nullopt;
  item.end = i + 1;
  return item;
}

void AppendAligned(std::string& out, const std::string& value, int alignment) {
  size_t width = static_cast<size_t>(std::abs(alignment));
  size_t length = Utf8::Utf16Length(value);
  // A value wider than the field is written whole, and the test also keeps the unsigned
  // subtraction from wrapping. With alignment -8, "3.50" gets four spaces after it.
  size_t pad = width > length ? width - length : 0;
  if (alignment > 0) out.append(pad, ' ');
  out += value;
  if (alignment < 0) out.append(pad, ' ');
}

}  // namespace

std::string CompositeFormat::Apply(const Culture& culture, std::string_view format,
                                   std::span<const FormatArgument> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // Doubled braces must be handled before items, so "{{0}}" prints "{0}" and uses no argument.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::optional<Item> item = ParseItem(format, i);
    if (item && item->index < args.size()) {
      AppendAligned(out, args[item->index].ToString(item->format, culture), item->alignment);
      i = item->end;
      continue;
    }
    size_t close = format.find('}', i + 1);
    size_t end = close == std::string_view::npos ? format.size() : close + 1;
    out.append(format.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace redline
