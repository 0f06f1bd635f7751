#pragma once

#include <string>
#include <string_view>

namespace redline {

// Random secrets and their stored digests. Session tokens carry 256 random bits; the database
// keeps only their BLAKE2b digest, so a copy of it cannot be replayed as a session.
class SecureToken {
 public:
  static constexpr std::size_t TokenChars = 43;  // base64url of 32 bytes, no padding

  static std::string NewToken();
  static std::string NewPlayerId();  // 128 random bits as 32 lowercase hex digits
  static bool LooksLikeToken(std::string_view text);
  static std::string Digest(std::string_view token);  // 32 raw bytes
};

}  // namespace redline
