/*
 * Reads integers and floating values by moving a Cursor over the text: white space, an optional
 * sign, the number, white space again, and then the end must be reached. Integers are summed up
 * directly with a limit check and take no group separators. Floating text is rewritten into the
 * plain form std::from_chars understands, so culture separators are gone before conversion. The
 * output is written only when the whole text was accepted.
 */
#include "core/text/NumberParser.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace redline {
namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view text_) : text(text_) {}

  bool AtEnd() const { return pos >= text.size(); }
  // The '\0' at the end is neither digit nor exponent letter, so callers can test Peek without
  // checking AtEnd.
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  size_t Position() const { return pos; }
  void Rewind(size_t to) { pos = to; }
  void Advance() { ++pos; }

  bool Match(std::string_view s) {
    // An empty string must not match: an empty group separator would otherwise keep the loop in
    // ParseFloating running without moving on.
    if (s.empty() || text.substr(pos, s.size()) != s) return false;
    pos += s.size();
    return true;
  }

  void SkipWhiteSpace() {
    while (!AtEnd() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  }

  bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }

 private:
  std::string_view text;
  size_t pos = 0;
};

// Reads an optional sign; returns true for a minus.
bool ReadSign(Cursor& c, const Culture& culture) {
  // The culture's own sign goes first, and the ASCII sign is accepted in every culture.
  if (c.Match(culture.NegativeSign()) || c.Match("-")) return true;
  if (!c.Match(culture.PositiveSign())) c.Match("+");
  return false;
}

bool MatchGroupSeparator(Cursor& c, const Culture& culture) {
  const std::string& group = culture.GroupSeparator();
  if (c.Match(group)) return true;
  // Cultures that group with a no-break space get typed plain spaces too.
  if (group == "\u00A0" || group == "\u202F") {
    return c.Match(" ") || c.Match("\u00A0") || c.Match("\u202F");
  }
  return false;
}

template <typename T>
bool ParseInteger(std::string_view text, const Culture& culture, T& out) {
  Cursor c(text);
  c.SkipWhiteSpace();
  bool negative = ReadSign(c, culture);
  if (!c.IsDigit()) return false;
  using U = std::make_unsigned_t<T>;
  // The negative side reaches one further: 2147483648 is allowed for int32_t only after a minus.
  const U limit = static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
  U magnitude = 0;
  while (c.IsDigit()) {
    U digit = static_cast<U>(c.Peek() - '0');
    // Tested before multiplying, so the magnitude cannot wrap. For int32_t, after 214748364 a 7
    // still passes, while an 8 lowers the bound to 214748363 and fails.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
    c.Advance();
  }
  c.SkipWhiteSpace();
  if (!c.AtEnd()) return false;
  // Negating in the unsigned type also covers the smallest value, whose magnitude T cannot hold.
  out = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
  return true;
}

template <typename T>
bool ParseFloating(std::string_view text, const Culture& culture, T& out) {
  Cursor c(text);
  c.SkipWhiteSpace();
  bool negative = ReadSign(c, culture);

  // The number rebuilt in the form from_chars reads: "-123.45e6".
  std::string number = negative ? "-" : "";
  bool inFraction = false;
  int integerDigits = 0;
  int fractionDigits = 0;
  int significantAt = 0;  // decimal exponent of the first non-zero digit, for range errors
  bool seenNonZero = false;
  for (;;) {
    if (c.IsDigit()) {
      char digit = c.Peek();
      if (digit != '0' && !seenNonZero) {
        seenNonZero = true;
        // "0.001" gives -3 here; in "123" the value starts at 0 and the next two digits raise it
        // to 2.
        significantAt = inFraction ? -(fractionDigits + 1) : 0;
      } else if (seenNonZero && !inFraction) {
        ++significantAt;
      }
      number.push_back(digit);
      (inFraction ? fractionDigits : integerDigits) += 1;
      c.Advance();
    } else if (!inFraction && c.Match(culture.DecimalSeparator())) {
      // From here on neither separator is accepted, so a second one ends the number and fails as
      // trailing text.
      inFraction = true;
      number.push_back('.');
    } else if (!inFraction && integerDigits > 0 && MatchGroupSeparator(c, culture)) {
      // Group separators carry no value.
    } else {
      break;
    }
  }
  // One digit on either side is enough: "5." and ".5" pass, a lone separator does not.
  if (integerDigits + fractionDigits == 0) return false;

  if (c.Peek() == 'e' || c.Peek() == 'E') {
    size_t mark = c.Position();
    c.Advance();
    bool negativeExponent = ReadSign(c, culture);
    if (c.IsDigit()) {
      int exponent = 0;
      while (c.IsDigit()) {
        // Further digits are read but ignored once the exponent has six digits, which avoids
        // overflow.
        if (exponent < 100000) exponent = exponent * 10 + (c.Peek() - '0');
        c.Advance();
      }
      if (negativeExponent) exponent = -exponent;
      number += "e" + std::to_string(exponent);
      significantAt += exponent;
    } else {
      c.Rewind(mark);  // not an exponent; the 'e' then fails as trailing text
    }
  }
  c.SkipWhiteSpace();
  if (!c.AtEnd()) return false;

  T value{};
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike, so the exponent tells them apart: "1e400"
    // fails, while "1e-400" becomes a zero that keeps its sign.
    if (significantAt >= 0) return false;
    value = negative ? -T(0) : T(0);
  } else if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool NumberParser::TryParseInt(std::string_view text, const Culture& culture, int32_t& out) {
  return ParseInteger(text, culture, out);
}

bool NumberParser::TryParseInt64(std::string_view text, const Culture& culture, int64_t& out) {
  return ParseInteger(text, culture, out);
}

// Converts straight to float, so the value is rounded once and not a second time by way of double.
bool NumberParser::TryParseFloat(std::string_view text, const Culture& culture, float& out) {
  return ParseFloating(text, culture, out);
}

bool NumberParser::TryParseDouble(std::string_view text, const Culture& culture, double& out) {
  return ParseFloating(text, culture, out);
}

}  // namespace redline
