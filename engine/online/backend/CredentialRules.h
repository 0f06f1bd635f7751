#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace redline {

// What the service accepts as user names, passwords, display names, keys and board ids.
// User names: [A-Za-z0-9._@-]{3,20}, unique without regard to case.
// Passwords: 8 to 30 UTF-16 units (at most 128 bytes) with an upper-case and a lower-case
// ASCII letter, a digit and a symbol (anything but an ASCII letter or digit). The account
// screen counts any Unicode decimal digit as a digit; the service does not carry that table,
// so it lets any non-ASCII character count as one and so accepts every password the screen does.
class CredentialRules {
 public:
  static bool IsValidUserName(std::string_view name);
  // The reason the password is refused, or nothing when it passes.
  static std::optional<std::string> PasswordProblem(std::string_view password);
  // Printable text of at most maxCodePoints code points; empty means "no name".
  static bool IsValidDisplayName(std::string_view name, std::size_t maxCodePoints);
  // Cloud keys and leaderboard ids: [A-Za-z0-9_-]{1,maxChars}.
  static bool IsValidKey(std::string_view key, std::size_t maxChars = 255);
};

}  // namespace redline
