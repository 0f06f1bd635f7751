#pragma once

#include <cstdint>
#include <string>

namespace redline {

// The text form in which stored values are given back: integers as plain decimal text, 32-bit
// floats as the shortest text that reads back to the same float, with "." as decimal mark and
// no decimal part for integral values ("0.2", "100", "1e+20").
class ValueText {
 public:
  static std::string FromInt(std::int64_t value);
  static std::string FromFloat(float value);
};

}  // namespace redline
