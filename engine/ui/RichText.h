#pragma once

#include <string_view>
#include <vector>

#include "core/math/Color.h"
#include "ui/TextRun.h"

namespace redline {

// Rich-text markup of labels: <color=#RRGGBB[AA]>, <color=name> (red, green, blue, white,
// black, yellow, cyan, magenta, grey, gray, orange), <b>, <i> and <size=N>, each closed by its
// end tag. A tag that is malformed, unknown or closes nothing open shows as plain text.
// Unclosed tags run to the end.
struct RichText {
  static std::vector<TextRun> Parse(std::string_view text, const Color& baseColor);
  // The text without its markup.
  static std::string Strip(std::string_view text);
};

}  // namespace redline
