/*
 * Checks account and storage text against fixed rules without changing it. User names and keys are
 * tested byte by byte, so any non-ASCII byte fails, while passwords and display names are first
 * decoded to code points, and malformed UTF-8 fails there.
 */
#include "online/backend/CredentialRules.h"

#include <cstdint>
#include <vector>

namespace redline {

namespace {

bool IsAsciiAlnum(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Code points of valid UTF-8 (request bodies have already been checked by the JSON parser,
// but the rules do not rely on that); nothing on malformed input.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // The lead byte needs extra more bytes after it: with 2 bytes left and extra 2, the sequence
    // is cut short and refused.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, giving 3, and the next
    // byte makes it 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as C0 AF for 0x2F, as well as surrogates and values past the
    // Unicode range.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

}  // namespace

bool CredentialRules::IsValidUserName(std::string_view name) {
  if (name.size() < 3 || name.size() > 20) return false;
  for (char c : name) {
    if (!IsAsciiAlnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '@' && c != '-') return false;
  }
  return true;
}

std::optional<std::string> CredentialRules::PasswordProblem(std::string_view password) {
  // The byte cap bounds the decoding work and cannot reject a password of legal length, since 30
  // UTF-16 units take at most 90 bytes in UTF-8.
  auto points = password.size() <= 128 ? Decode(password) : std::nullopt;
  if (!points) return "Password must be 8-30 characters long";
  std::size_t units = 0;
  bool upper = false, lower = false, digit = false, symbol = false;
  for (char32_t c : *points) {
    units += c > 0xFFFF ? 2 : 1;
    upper |= c >= 'A' && c <= 'Z';
    lower |= c >= 'a' && c <= 'z';
    // A non-ASCII character sets both digit and symbol, so "Passwordé" passes with 9 units.
    digit |= (c >= '0' && c <= '9') || c > 0x7F;
    symbol |= !IsAsciiAlnum(c);
  }
  if (units < 8 || units > 30) return "Password must be 8-30 characters long";
  if (!upper) return "Password must contain at least 1 capital letter (A-Z)";
  if (!lower) return "Password must contain at least 1 small letter (a-z)";
  if (!digit) return "Password must contain at least 1 number (0-9)";
  if (!symbol) return "Password must contain at least 1 symbol (@ # $ % etc.)";
  return std::nullopt;
}

bool CredentialRules::IsValidDisplayName(std::string_view name, std::size_t maxCodePoints) {
  auto points = Decode(name);
  if (!points || points->size() > maxCodePoints) return false;
  for (char32_t c : *points) {
    // Refuses control characters, including DEL and the C1 range, and the Unicode line and
    // paragraph separators, which would break a name over lines.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return false;
  }
  return true;
}

bool CredentialRules::IsValidKey(std::string_view key, std::size_t maxChars) {
  if (key.empty() || key.size() > maxChars) return false;
  for (char c : key) {
    if (!IsAsciiAlnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace redline
