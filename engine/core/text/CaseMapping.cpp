/*
 * Changes the case of UTF-8 text in two ways. The ASCII functions work byte by byte, which leaves
 * multi-byte characters intact because their bytes all lie above the ASCII range. The
 * culture-aware path decodes one code point at a time, maps it through a table of runs and encodes
 * it again.
 */
#include "core/text/CaseMapping.h"

#include "core/text/UnicodeRanges.h"
#include "core/text/Utf8.h"

namespace redline {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char32_t SimpleUpper(char32_t c) {
  using unicode::kUpperRuns;
  // The runs must be sorted by first. This finds the first run starting after c, so the one before
  // it is the only candidate.
  auto it = std::upper_bound(std::begin(kUpperRuns), std::end(kUpperRuns), c,
                             [](char32_t v, const unicode::UpperRun& r) { return v < r.first; });
  if (it == std::begin(kUpperRuns)) return c;
  const unicode::UpperRun& run = *std::prev(it);
  // A stride above 1 skips code points: in a run starting at U+0101 with stride 2, U+0103 is
  // mapped and U+0102 is returned unchanged.
  if (c > run.last || (c - run.first) % static_cast<char32_t>(run.stride) != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run.delta);
}

}  // namespace

std::string CaseMapping::ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string CaseMapping::FoldCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool CaseMapping::EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

char32_t CaseMapping::ToUpper(char32_t c, const Culture& culture) {
  if (c == U'i' && culture.UsesTurkishCasing()) return U'\u0130';
  return SimpleUpper(c);
}

std::string CaseMapping::ToUpper(std::string_view text, const Culture& culture) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    char32_t c = Utf8::Decode(text, pos);
    // A genuine U+FFFD takes three bytes in UTF-8, so a replacement that consumed one byte marks
    // malformed input.
    if (c == Utf8::kReplacement && pos - start == 1) {
      out.append(text.substr(start, pos - start));  // keep malformed bytes as they were
      continue;
    }
    Utf8::Append(out, ToUpper(c, culture));
  }
  return out;
}

}  // namespace redline
