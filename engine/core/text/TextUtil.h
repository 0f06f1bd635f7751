#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace redline {

// Small operations on UTF-8 text that the game's own logic uses.
class TextUtil {
 public:
  // Without Unicode White_Space (see UnicodeProperties) at the ends; the result views `text`.
  static std::string_view Trim(std::string_view text);
  static std::string_view TrimStart(std::string_view text);
  static std::string_view TrimEnd(std::string_view text);

  // The pieces between separators, empty ones included unless removeEmpty: "a,,b" split at ","
  // is {"a", "", "b"}. An empty separator gives the whole text as one piece.
  static std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                        bool removeEmpty = false);
  static std::string Join(std::span<const std::string> parts, std::string_view separator);

  // A regular-expression word boundary at byte offset `pos` (0 to text.size(), on a character
  // boundary): exactly one of the characters before and after it is a word character (see
  // UnicodeProperties::IsWordCharacter); the text's ends count as non-word.
  static bool IsWordBoundary(std::string_view text, size_t pos);
};

}  // namespace redline
