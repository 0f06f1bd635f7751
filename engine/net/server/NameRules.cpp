/*
 * Checks and cleans the names clients send, byte by byte. The validators refuse a bad name
 * outright, while SanitiseNickname repairs its input and may return an empty string. Lengths count
 * bytes, so multi-byte characters reach a limit sooner.
 */
#include "net/server/NameRules.h"

namespace redline {

bool NameRules::HasControl(std::string_view text) {
  for (char c : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare below 0x20 and
    // UTF-8 text would count as control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

bool NameRules::IsValidRoomName(std::string_view name) {
  if (name.empty() || name.size() > MaxRoomName || HasControl(name)) return false;
  return name.front() != ' ' && name.back() != ' ';
}

bool NameRules::IsValidRegionCode(std::string_view code) {
  if (code.empty() || code.size() > MaxRegionCode) return false;
  for (char c : code) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool NameRules::IsValidIdentifier(std::string_view name) {
  return !name.empty() && name.size() <= MaxIdentifier && !HasControl(name);
}

std::string NameRules::SanitiseNickname(std::string_view nickname) {
  std::string kept;
  for (char c : nickname) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) kept.push_back(c);
  }
  size_t begin = kept.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  size_t end = kept.find_last_not_of(' ');
  kept = kept.substr(begin, end - begin + 1);
  if (kept.size() > MaxNickname) {
    // kept[cut] is the first byte to go. If a three-byte character starts at 31, byte 32 is a
    // continuation, so cut drops to 31.
    size_t cut = MaxNickname;
    // Back up over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.resize(cut);
  }
  return kept;
}

}  // namespace redline
