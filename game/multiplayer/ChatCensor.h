#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace redline {

// The room chat's word censor. For each listed word in list order, two passes over the text
// left by the words before it, each replacing every match by "####": the word standing as a
// whole word, then its letters in order with any run of the symbols @ # $ % * between two
// letters. Letters match without regard to case; word boundaries are the Unicode-aware ones
// of regular expressions, so a longer word that merely contains a listed word stays whole.
class ChatCensor {
 public:
  // The game's list of 131 entries (one entered twice).
  ChatCensor();
  // Entries are single words of ASCII letters.
  explicit ChatCensor(std::vector<std::string> words);

  const std::vector<std::string>& Words() const { return words; }
  std::string Censor(std::string_view text) const;

  static constexpr std::string_view Mask = "####";

 private:
  std::vector<std::string> words;
};

}  // namespace redline
