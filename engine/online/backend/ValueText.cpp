/*
 * Turns numbers into text; std::to_chars adds no terminating zero, so the string is cut at the
 * returned end pointer.
 */
#include "online/backend/ValueText.h"

#include <charconv>

namespace redline {

std::string ValueText::FromInt(std::int64_t value) { return std::to_string(value); }

std::string ValueText::FromFloat(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest round trip, C locale
  return std::string(buffer, result.ptr);
}

}  // namespace redline
