#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/prefs/PreferenceValue.h"

namespace redline {

// The preferences file format: a JSON object {"format": 1, "values": {key: entry}} where an
// entry is {"int": n}, {"float": "<8 hex digits of the IEEE-754 bits>"} or {"string": s}.
// Floats travel as their bits so that every value, NaN payloads and -0 included, reads back
// exactly.
class PreferencesCodec {
 public:
  struct Decoded {
    std::optional<PreferenceMap> values;  // empty when the text is not a valid file
    std::string problem;                  // why not; never quotes the text itself
  };

  // Bytes that are not UTF-8 in keys or strings are written as U+FFFD.
  static std::string Encode(const PreferenceMap& values);
  static Decoded Decode(std::string_view text);
};

}  // namespace redline
