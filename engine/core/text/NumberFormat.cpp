/*
 * Every finite number is first turned into a Decimal, a string of digits plus the place of the
 * point, and the layout functions then work on that alone. The format string decides between
 * general, fixed, padded integer and custom layout. Fixed and custom output of floating values
 * starts from the shortest digits that read back to the same value, while general output rounds
 * the exact binary value. Rounding has to come before layout, because the sign and the number of
 * decimals shown depend on the digits that remain. The named helpers only build a format string
 * and go through Format.
 */
#include "core/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace redline {
namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// The largest precision three digits can spell; it also sizes the buffer in Significant.
constexpr int kMaxPrecision = 999;

// A finite number as decimal digits: value = 0.digits × 10^pointPos, so pointPos digits stand
// before the decimal point. No leading zeros; empty digits mean zero.
struct Decimal {
  // May be set on a zero, as for -0.0; Sign leaves it out then.
  bool negative = false;
  std::string digits;
  int pointPos = 0;
};

// Reads what std::to_chars writes in scientific form: "-d.ddde+XX".
Decimal FromScientific(std::string_view text) {
  // Trailing zeros are stripped at the end, which turns "0e+00" into empty digits, the form that
  // means zero.
  Decimal d;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  int exponent = 0;
  // from_chars does not accept a leading plus, so it is skipped, while a minus is left for it to
  // read.
  if (i < text.size()) std::from_chars(text.data() + i + (text[i + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Scientific form has one digit before the point and Decimal has none, hence the extra one:
  // "1.5e+20" becomes digits "15" with pointPos 21.
  d.pointPos = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Kept generic so that a float is measured as a float: 0.1f gives the single digit 1, where
// widening it to double first would give a long tail.
template <typename T>
Decimal Shortest(T value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FromScientific(std::string_view(buf, r.ptr - buf));
}

// Correctly rounded to `significant` digits of the exact binary value.
Decimal Significant(double value, int significant) {
  char buf[kMaxPrecision + 32];
  // The precision argument counts digits after the point, and one digit stands before it.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
  return FromScientific(std::string_view(buf, r.ptr - buf));
}

// The value 1200 becomes digits "12" with pointPos 4; the dropped zeros come back through DigitAt.
Decimal FromInteger(uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  if (magnitude == 0) return d;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  d.digits.assign(buf, r.ptr);
  d.pointPos = static_cast<int>(d.digits.size());
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundAt(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The cut lies left of the first digit's neighbour, so the value is below half a unit there and
  // becomes zero: 0.004 at one decimal has pointPos -2 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // The carry ran past the first digit, so the number gains a place: 9.99 at one decimal goes
      // from "999" to "100" with pointPos 2, which is 10.0. With keep 0, 0.6 becomes 1 the same
      // way.
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Positions outside the stored digits read as zero. This supplies both the zeros after the point
// in 0.05 and the stripped zeros at the end of 1200.
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// Call it after rounding: -0.001 cut to two decimals has no digits left and so gets no sign.
std::string Sign(const Decimal& d, const Culture& culture) {
  return d.negative && !d.digits.empty() ? culture.NegativeSign() : std::string();
}

std::string IntegerPart(const Decimal& d) {
  if (d.digits.empty() || d.pointPos <= 0) return "0";
  std::string out;
  for (int i = 0; i < d.pointPos; ++i) out.push_back(DigitAt(d, i));
  return out;
}

std::string LayoutFixed(const Decimal& d, int decimals, const Culture& culture) {
  std::string out = Sign(d, culture) + IntegerPart(d);
  if (decimals > 0) {
    out += culture.DecimalSeparator();
    // For 0.05, pointPos is -1, so the indexes run -1 and 0 and give "05".
    for (int i = 0; i < decimals; ++i) out.push_back(d.digits.empty() ? '0' : DigitAt(d, d.pointPos + i));
  }
  return out;
}

// `d` is already cut to at most `exponentAt` significant digits.
std::string LayoutGeneral(const Decimal& d, int exponentAt, const Culture& culture) {
  if (d.digits.empty()) return "0";
  int exponent = d.pointPos - 1;
  std::string out = Sign(d, culture);
  // With 15 digits, 1E+14 is still written in full and 1E+15 is not; 0.0001 stays plain and
  // 0.00001 becomes "1E-05".
  if (exponent >= exponentAt || exponent < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += culture.DecimalSeparator() + d.digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
  }
  out += IntegerPart(d);
  // Negative or zero for whole numbers, which then get no separator: 1200 has two digits and
  // pointPos 4.
  int fraction = static_cast<int>(d.digits.size()) - d.pointPos;
  if (fraction > 0) {
    out += culture.DecimalSeparator();
    for (int i = 0; i < fraction; ++i) out.push_back(DigitAt(d, d.pointPos + i));
  }
  return out;
}

// The custom pattern's pieces: literal text and digit placeholders, split at the point.
struct Pattern {
  struct Item {
    char kind;  // '0', '#', '.', or 'L' for literal text
    std::string text;
  };
  std::vector<Item> items;
  int integerPlaceholders = 0;
  int minInteger = 0;   // placeholders from the leftmost integer '0' to the point
  int maxDecimals = 0;
  int minDecimals = 0;  // up to the rightmost fractional '0'
};

// For "#00.0#" this counts three integer placeholders, of which two always show, and two decimals,
// of which one always shows. The counts are needed before layout, because the first placeholder
// already depends on how many follow.
Pattern ParsePattern(std::string_view format) {
  Pattern p;
  bool afterPoint = false;
  int firstZero = -1;
  auto literal = [&p](std::string_view s) {
    if (p.items.empty() || p.items.back().kind != 'L') p.items.push_back({'L', ""});
    p.items.back().text += s;
  };
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '0' || c == '#') {
      p.items.push_back({c, ""});
      if (afterPoint) {
        ++p.maxDecimals;
        if (c == '0') p.minDecimals = p.maxDecimals;
      } else {
        if (c == '0' && firstZero < 0) firstZero = p.integerPlaceholders;
        ++p.integerPlaceholders;
      }
    } else if (c == '.' && !afterPoint) {
      // Only the first point separates; later ones become literal text.
      afterPoint = true;
      p.items.push_back({'.', ""});
    } else if (c == '\'' || c == '"') {
      size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) end = format.size();
      literal(format.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\' && i + 1 < format.size()) {
      literal(format.substr(++i, 1));
    } else {
      literal(format.substr(i, 1));
    }
  }
  p.minInteger = firstZero < 0 ? 0 : p.integerPlaceholders - firstZero;
  return p;
}

std::string LayoutCustom(Decimal d, std::string_view format, const Culture& culture) {
  Pattern p = ParsePattern(format);
  // Rounds to the decimals the pattern has room for, before anything is measured. Afterwards the
  // value has no more decimals than there are placeholders.
  RoundAt(d, d.pointPos + p.maxDecimals);
  // Left empty below one, instead of "0", so that '#' shows nothing: 0.5 with "#.0" gives ".5".
  std::string integer = d.digits.empty() || d.pointPos <= 0 ? "" : IntegerPart(d);
  int fraction = d.digits.empty() ? 0 : std::max(0, static_cast<int>(d.digits.size()) - d.pointPos);
  // Enough decimals for the value, but no fewer than the pattern's zeros demand: 1.5 with "0.00#"
  // shows two.
  int shownDecimals = std::max(fraction, p.minDecimals);
  int integerLength = static_cast<int>(integer.size());

  std::string out = Sign(d, culture);
  int placeholder = 0;  // integer placeholders seen, from the left
  int decimal = 0;      // fractional placeholders seen
  bool inFraction = false;
  for (const Pattern::Item& item : p.items) {
    if (item.kind == 'L') {
      out += item.text;
    } else if (item.kind == '.') {
      inFraction = true;
      if (p.integerPlaceholders == 0) out += integer;  // ".00" still shows 12.5 as 12.50
      // Without decimals the point goes too: 5 with "0.##" gives "5".
      if (shownDecimals > 0) out += culture.DecimalSeparator();
    } else if (inFraction) {
      if (decimal < shownDecimals) out.push_back(DigitAt(d, d.pointPos + decimal));
      ++decimal;
    } else {
      // Placeholder k stands for the digit at position integerPlaceholders - 1 - k from the
      // right; digits beyond the leftmost placeholder all go before it.
      int position = p.integerPlaceholders - 1 - placeholder;
      // 1234 with "00" has two digits too many, so "12" is written ahead of the first placeholder,
      // which then takes the 3.
      if (placeholder == 0 && integerLength > p.integerPlaceholders) {
        out += integer.substr(0, integerLength - p.integerPlaceholders);
      }
      if (position < integerLength) {
        out.push_back(integer[integerLength - 1 - position]);
      } else if (position < p.minInteger) {
        // Reached when the number is shorter than the pattern: 7 with "#00" skips the first
        // placeholder, then writes "0" and "7".
        out.push_back('0');
      }
      ++placeholder;
    }
  }
  return out;
}

struct FormatCode {
  char letter = 0;  // 'G', 'F', 'D', or 0 for a custom pattern
  int precision = -1;
};

FormatCode ParseFormatCode(std::string_view format) {
  if (format.empty()) return {'G', -1};
  // Clearing this bit turns an ASCII small letter into its capital.
  char letter = static_cast<char>(format[0] & ~0x20);
  if (letter != 'G' && letter != 'F' && letter != 'D') return {};
  for (char c : format.substr(1)) {
    // Anything but digits after the letter makes the whole string a custom pattern, so "Day" is
    // written as text.
    if (c < '0' || c > '9') return {};
  }
  if (format.size() == 1) return {letter, -1};
  // The length is checked before the number is built, so precision stays at 999 or less. Leading
  // zeros count towards it, so "F0002" is general too.
  if (format.size() > 4) return {'G', -1};
  int precision = 0;
  for (char c : format.substr(1)) precision = precision * 10 + (c - '0');
  return {letter, precision};
}

std::string NonFinite(double value, const Culture& culture) {
  // Has to come first, because every comparison with NaN is false and it would pass for negative
  // infinity.
  if (std::isnan(value)) return culture.NanSymbol();
  return value > 0 ? culture.PositiveInfinitySymbol() : culture.NegativeInfinitySymbol();
}

std::string FormatFloating(double value, Decimal shortest, int defaultDigits, std::string_view format,
                           const Culture& culture) {
  // Must precede any use of `shortest`, which is an empty Decimal for infinities and NaN.
  if (!std::isfinite(value)) return NonFinite(value, culture);
  FormatCode code = ParseFormatCode(format);
  if (code.letter == 0) return LayoutCustom(std::move(shortest), format, culture);
  if (code.letter == 'F') {
    int decimals = code.precision < 0 ? 2 : code.precision;
    RoundAt(shortest, shortest.pointPos + decimals);
    return LayoutFixed(shortest, decimals, culture);
  }
  // "D" and "G0" end up with the default digits as well.
  int digits = code.letter == 'G' && code.precision > 0 ? code.precision : defaultDigits;
  return LayoutGeneral(Significant(value, digits), digits, culture);
}

std::string FormatInteger(Decimal d, std::string_view format, const Culture& culture) {
  FormatCode code = ParseFormatCode(format);
  if (code.letter == 0) return LayoutCustom(std::move(d), format, culture);
  if (code.letter == 'F') {
    // An integer has no fraction, so no rounding is needed and the decimals are all zeros.
    return LayoutFixed(d, code.precision < 0 ? 2 : code.precision, culture);
  }
  if (code.letter == 'G' && code.precision > 0) {
    // 12345 with "G3" keeps "123"; its exponent 4 is not below 3, so the result is "1.23E+04".
    RoundAt(d, code.precision);
    return LayoutGeneral(d, code.precision, culture);
  }
  // Plain "G" also lands here, so an integer without a precision is written in full however long
  // it is. Padding happens before the sign is added.
  int minDigits = code.letter == 'D' ? std::max(code.precision, 1) : 1;
  std::string digits = IntegerPart(d);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return Sign(d, culture) + digits;
}

uint64_t Magnitude(int64_t value) {
  // Negated as unsigned, because the magnitude of the smallest int64_t, 2^63, does not fit in
  // int64_t.
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

std::string NumberFormat::General(double value, const Culture& culture) {
  return Format(value, "G", culture);
}

std::string NumberFormat::General(float value, const Culture& culture) {
  return Format(value, "G", culture);
}

std::string NumberFormat::Fixed(double value, int decimals, const Culture& culture) {
  // Clamping keeps the string a valid code: a minus sign would make it a custom pattern, and a
  // fourth digit would select the general format.
  return Format(value, "F" + std::to_string(std::clamp(decimals, 0, kMaxPrecision)), culture);
}

std::string NumberFormat::Fixed(float value, int decimals, const Culture& culture) {
  return Format(value, "F" + std::to_string(std::clamp(decimals, 0, kMaxPrecision)), culture);
}

std::string NumberFormat::Integer(int64_t value, int minDigits, const Culture& culture) {
  return Format(value, "D" + std::to_string(std::clamp(minDigits, 0, kMaxPrecision)), culture);
}

std::string NumberFormat::Format(double value, std::string_view format, const Culture& culture) {
  // Infinities and NaN are kept out of Shortest, since FromScientific would take their letters for
  // digits.
  Decimal shortest = std::isfinite(value) ? Shortest(value) : Decimal{};
  return FormatFloating(value, std::move(shortest), kDoubleDigits, format, culture);
}

std::string NumberFormat::Format(float value, std::string_view format, const Culture& culture) {
  // The shortest digits are taken from the float itself; the value passed along next to them is
  // widened to double.
  Decimal shortest = std::isfinite(value) ? Shortest(value) : Decimal{};
  return FormatFloating(value, std::move(shortest), kFloatDigits, format, culture);
}

std::string NumberFormat::Format(int64_t value, std::string_view format, const Culture& culture) {
  return FormatInteger(FromInteger(Magnitude(value), value < 0), format, culture);
}

std::string NumberFormat::Format(uint64_t value, std::string_view format, const Culture& culture) {
  return FormatInteger(FromInteger(value, false), format, culture);
}

}  // namespace redline
