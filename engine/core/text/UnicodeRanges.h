#pragma once

// The generated Unicode tables, for the text helpers' own use.

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace redline::unicode {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every stride-th code point from first to last upper-cases to itself plus delta.
struct UpperRun {
  char32_t first;
  char32_t last;
  int stride;
  int delta;
};

#include "core/text/UnicodeTables.inc"

template <size_t N>
bool InRanges(const CodeRange (&table)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(table), std::end(table), c,
                             [](char32_t v, const CodeRange& r) { return v < r.first; });
  return it != std::begin(table) && c <= std::prev(it)->last;
}

}  // namespace redline::unicode
