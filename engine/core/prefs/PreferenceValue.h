#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace redline {

// A stored preference. The type is part of the value: a read under another type misses.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// Ordered so files come out the same for the same values; transparent so that lookups
// by string_view allocate nothing (one key is read every frame).
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

}  // namespace redline
