/*
 * Looks up a built-in culture by name for the tests and throws on an unknown name, so a typo gives
 * a clear error instead of a null dereference.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/Culture.h"

namespace redline::test {

inline const Culture& CultureNamed(std::string_view name) {
  const Culture* culture = Culture::Find(name);
  if (culture == nullptr) throw std::invalid_argument("no built-in culture " + std::string(name));
  return *culture;
}

}  // namespace redline::test
