/*
 * Makes random tokens and player ids with libsodium, checks the shape of incoming tokens and
 * computes the digest under which a token is looked up. The functions share no state, and those
 * that call the library initialise it first.
 */
#include "online/backend/SecureToken.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace redline {

namespace {

// sodium_init returns 1 when it has already run, so calling it each time is fine and only a
// negative result is a failure.
void EnsureSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

}  // namespace

std::string SecureToken::NewToken() {
  EnsureSodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The encoded length counts the closing NUL: 32 bytes give 43 characters plus one, 44 in all,
  // and the resize below cuts the NUL off.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes.data(), bytes.size());
  text.resize(TokenChars);
  return text;
}

std::string SecureToken::NewPlayerId() {
  EnsureSodium();
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // 16 bytes make 32 hex digits, and sodium_bin2hex needs one more place for its NUL, which
  // pop_back removes.
  std::string text(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
  text.pop_back();
  return text;
}

// Tests length and alphabet alone; whether the token belongs to a session is for the session store
// to say.
bool SecureToken::LooksLikeToken(std::string_view text) {
  if (text.size() != TokenChars) return false;
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Without a key or salt the same token gives the same digest, which is what allows a lookup by it.
// The result is raw bytes and may contain zeros.
std::string SecureToken::Digest(std::string_view token) {
  EnsureSodium();
  std::string digest(32, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(),
                     reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return digest;
}

}  // namespace redline
