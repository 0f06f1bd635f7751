#pragma once

#include <stdexcept>

namespace redline {

// Date-time arithmetic whose result falls outside 0001-01-01 to 9999-12-31.
class DateTimeRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace redline
