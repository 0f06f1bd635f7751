#include "multiplayer/ChatCensor.h"

#include <cstddef>

#include "core/text/TextUtil.h"

namespace redline {
namespace {

bool IsSymbol(char c) { return c == '@' || c == '#' || c == '$' || c == '%' || c == '*'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes of the UTF-8 character that begins at text[i] (1 for a stray continuation byte).
size_t CharLength(std::string_view text, size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return i + n <= text.size() ? n : text.size() - i;
}

// The end of a match of the word's letters at `start` (symbols between letters only when
// allowed), or npos.
size_t MatchAt(std::string_view text, size_t start, std::string_view word, bool symbolsBetween) {
  size_t pos = start;
  for (size_t k = 0; k < word.size(); ++k) {
    if (k > 0 && symbolsBetween) {
      while (pos < text.size() && IsSymbol(text[pos])) ++pos;
    }
    if (pos >= text.size() || LowerAscii(text[pos]) != LowerAscii(word[k])) return std::string_view::npos;
    ++pos;
  }
  return pos;
}

std::string ReplaceAll(std::string_view text, std::string_view word, bool symbolsBetween) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (TextUtil::IsWordBoundary(text, i)) {
      size_t end = MatchAt(text, i, word, symbolsBetween);
      if (end != std::string_view::npos && TextUtil::IsWordBoundary(text, end)) {
        out += ChatCensor::Mask;
        i = end;
        continue;
      }
    }
    size_t n = CharLength(text, i);
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

// Profanity and insults, slurs, hate and extremism, sexual and bodily terms, violence and
// self-harm, drugs and alcohol, harassment, gangs and the occult, asks for personal data, and
// chat slang, with a few everyday words among them.
std::vector<std::string> GameWords() {
  return {
      "fuck",   "shit",   "damn",   "crap",    "piss",    "dick",   "cock",   "cunt",   "twat",   "slut",
      "bitch",  "whore",  "pussy",  "prick",   "wanker",  "asshole", "dickhead", "ass",   "tit",    "cum",
      "fag",    "faggot", "dyke",   "homo",    "queer",   "tranny", "jap",    "spic",   "gook",   "kike",
      "coon",   "paki",   "chink",  "nigga",   "nigger",  "negro",  "retard", "tard",   "dumb",   "idiot",
      "moron",  "loser",  "lame",   "ugly",    "jerk",    "Nazi",   "kkk",    "Hitler", "Jihad",  "hate",
      "sex",    "porn",   "nude",   "anal",    "tits",    "boob",   "boobs",  "penis",  "vagina", "dildo",
      "semen",  "horny",  "orgasm", "milf",    "smut",    "nsfw",   "hooker", "skank",  "butt",   "poop",
      "turd",   "fart",   "puke",   "balls",   "shits",   "kill",   "dead",   "die",    "stab",   "bomb",
      "gore",   "gun",    "knife",  "shoot",   "blood",   "murder", "pistol", "rapist", "kys",    "kms",
      "suicide", "weed",  "pot",    "lsd",     "meth",    "dope",   "drug",   "crack",  "heroin", "stoned",
      "beer",   "vodka",  "drunk",  "bully",   "stalk",   "creep",  "perv",   "thug",   "gang",   "crip",
      "bloods", "cult",   "Satan",  "demon",   "hell",    "email",  "phone",  "address", "school", "age",
      "pin",    "ssn",    "card",   "bank",    "Paypal",  "password", "stfu", "wtf",    "lol",    "omg",
      "fuck",
  };
}

}  // namespace

ChatCensor::ChatCensor() : words(GameWords()) {}

ChatCensor::ChatCensor(std::vector<std::string> list) : words(std::move(list)) {}

std::string ChatCensor::Censor(std::string_view text) const {
  std::string result(text);
  for (const std::string& word : words) {
    result = ReplaceAll(result, word, false);
    result = ReplaceAll(result, word, true);
  }
  return result;
}

}  // namespace redline
