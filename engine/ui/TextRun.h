#pragma once

#include <string>

#include "core/math/Color.h"

namespace redline {

// A piece of shown text in one style.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

}  // namespace redline
