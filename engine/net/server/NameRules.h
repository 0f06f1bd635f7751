#pragma once

#include <string>
#include <string_view>

namespace redline {

// What the server accepts as names from clients. Everything here is already valid UTF-8 (the
// decoder refuses anything else); these rules keep names printable and short.
class NameRules {
 public:
  static constexpr size_t MaxRoomName = 64;
  static constexpr size_t MaxNickname = 32;
  static constexpr size_t MaxIdentifier = 128;
  static constexpr size_t MaxRegionCode = 16;

  // 1-64 bytes, no control characters, not blank at either end.
  static bool IsValidRoomName(std::string_view name);
  // Lower-case ASCII letters, digits and '-', 1-16 bytes.
  static bool IsValidRegionCode(std::string_view code);
  // Application and version strings, templates, methods, scenes: 1-128 bytes, no control characters.
  static bool IsValidIdentifier(std::string_view name);
  // Control characters removed, blanks trimmed, cut to 32 bytes on a character boundary.
  static std::string SanitiseNickname(std::string_view nickname);

 private:
  static bool HasControl(std::string_view text);
};

}  // namespace redline
