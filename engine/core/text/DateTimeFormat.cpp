/*
 * Both directions run on one token list: a format is expanded to a full pattern, split into field
 * and literal tokens, and then either written out field by field or matched against the input by a
 * Reader. Because formatting and parsing share the expansion and the tokenizer, a pattern splits
 * the same way for each. The Reader only gathers raw field values while it walks the tokens; the
 * date-time is built from them afterwards, once the whole text has been used up. TryParse is a
 * loop over three patterns on top of TryParseExact.
 */
#include "core/text/DateTimeFormat.h"

#include <optional>
#include <vector>

namespace redline {
namespace {

// The quotes matter for the colons: unquoted, they would turn into the culture's time separator.
constexpr std::string_view kSortablePattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";

struct Token {
  char field = 0;  // a specifier letter, or 0 for literal text
  int count = 0;
  std::string text;
};

bool IsField(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
         c == 'f' || c == 't';
}

// A single letter without a case here goes back unchanged and acts as a one-letter custom pattern,
// so "H" writes the bare hour.
std::string_view Expand(std::string_view format, const Culture& culture) {
  if (format.empty()) return culture.GeneralPattern();
  if (format.size() == 1) {
    switch (format[0]) {
      case 'd': return culture.ShortDatePattern();
      case 'T': return culture.LongTimePattern();
      case 'G': return culture.GeneralPattern();
      case 's': return kSortablePattern;
      default: break;
    }
  }
  return format;
}

std::vector<Token> Tokenize(std::string_view pattern, const Culture& culture) {
  std::vector<Token> tokens;
  // Joins neighbouring literals into one token, so separators, quoted text and plain characters in
  // a row are matched as one string.
  auto literal = [&tokens](std::string_view s) {
    if (tokens.empty() || tokens.back().field != 0) tokens.push_back({});
    tokens.back().text += s;
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (IsField(c)) {
      size_t run = i;
      while (run < pattern.size() && pattern[run] == c) ++run;
      // The run length picks the form of the field: "HH" becomes one token with count 2. The index
      // is then left on the last letter of the run, as the loop steps past it.
      tokens.push_back({c, static_cast<int>(run - i), ""});
      i = run - 1;
    } else if (c == ':') {
      literal(culture.TimeSeparator());
    } else if (c == '/') {
      literal(culture.DateSeparator());
    } else if (c == '\'' || c == '"') {
      size_t end = pattern.find(c, i + 1);
      // An unclosed quote takes the rest of the pattern as literal text.
      if (end == std::string_view::npos) end = pattern.size();
      literal(pattern.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      literal(pattern.substr(++i, 1));
    } else if (c != '%') {
      literal(pattern.substr(i, 1));
    }
  }
  return tokens;
}

// Pads but never cuts: 7 at width 2 gives "07", 2024 at width 3 stays "2024".
std::string Padded(int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

// The first UTF-8 character of a designator.
std::string FirstCharacter(const std::string& s) {
  if (s.empty()) return s;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along and a
  // multi-byte character is not split.
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

void AppendField(std::string& out, const Token& t, const DateTime& v, const Culture& culture) {
  int n = t.count;
  switch (t.field) {
    case 'd': out += Padded(v.Day(), n >= 2 ? 2 : 1); break;
    case 'M':
      if (n >= 4) {
        out += culture.MonthName(v.Month());
      } else if (n == 3) {
        out += culture.AbbreviatedMonthName(v.Month());
      } else {
        out += Padded(v.Month(), n);
      }
      break;
    // Year 2005 gives "5" for y, "05" for yy and "2005" for yyy; year 5 gives "0005" for yyyy.
    case 'y': out += n <= 2 ? Padded(v.Year() % 100, n) : Padded(v.Year(), n); break;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    case 'h': out += Padded(v.Hour() % 12 == 0 ? 12 : v.Hour() % 12, n >= 2 ? 2 : 1); break;
    case 'H': out += Padded(v.Hour(), n >= 2 ? 2 : 1); break;
    case 'm': out += Padded(v.Minute(), n >= 2 ? 2 : 1); break;
    case 's': out += Padded(v.Second(), n >= 2 ? 2 : 1); break;
    case 'f': {
      int digits = n > 7 ? 7 : n;
      int64_t fraction = v.TimeOfDay().Ticks() % TimeSpan::kTicksPerSecond;
      // Drops the digits not asked for without rounding: a fraction of 1234567 with "fff" loses
      // four digits and gives 123. Padding restores leading zeros, so 0500000 with "ff" gives
      // "05".
      for (int i = digits; i < 7; ++i) fraction /= 10;
      out += Padded(fraction, digits);
      break;
    }
    case 't': {
      const std::string& designator = v.Hour() < 12 ? culture.AmDesignator() : culture.PmDesignator();
      out += n >= 2 ? designator : FirstCharacter(designator);
      break;
    }
    default: break;
  }
}

// Bytes outside A to Z pass through, so accented letters in names must match in case.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  // An empty prefix counts as no match, so a match always consumes text.
  if (prefix.empty() || prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

// Serves one parse: call Read once and, only if it succeeds, Result. It keeps a view and a
// reference, so the text and the culture must outlive it.
class Reader {
 public:
  Reader(std::string_view text_, const Culture& culture_) : text(text_), culture(culture_) {}

  bool Read(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
      if (!ReadToken(t)) return false;
    }
    // Left-over text is a failure too: "dd" on "123" reads 12 and stops before the "3".
    return pos == text.size();
  }

  std::optional<DateTime> Result(DateTimeKind kind) const {
    int h = hour;
    // Done here rather than while reading, because the designator may come before or after the
    // hour. 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13; without an h field the
    // designator has no effect.
    if (twelveHour) {
      if (h < 1 || h > 12) return std::nullopt;
      h %= 12;
      if (pm) h += 12;
    }
    auto date = DateTime::TryCreate(year, month, day, h, minute, second, 0, kind);
    if (!date) return std::nullopt;
    return DateTime::TryFromTicks(date->Ticks() + fractionTicks, kind);
  }

 private:
  // Takes as many digits as it may, without backtracking. On failure the position may already have
  // moved, which is harmless because Read gives up at the first failed token.
  bool ReadNumber(int maxDigits, int minDigits, int64_t& value) {
    if (maxDigits > 9) maxDigits = 9;  // no field needs more, and the value cannot overflow
    int digits = 0;
    value = 0;
    while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos++] - '0');
      ++digits;
    }
    return digits >= minDigits;
  }

  bool ReadInt(int maxDigits, int& field) {
    int64_t value = 0;
    if (!ReadNumber(maxDigits, 1, value)) return false;
    field = static_cast<int>(value);
    return true;
  }

  bool Match(std::string_view s) {
    if (!StartsWithIgnoringAsciiCase(text.substr(pos), s)) return false;
    pos += s.size();
    return true;
  }

  // Tries all twelve names at the current position. A later month must be strictly longer to win,
  // so of two equal names the earlier one stays; with no match, month and position are left alone.
  bool ReadMonthName(bool full) {
    // The longest name that matches, so "Juni" is not read as "Jun".
    size_t best = 0;
    for (int m = 1; m <= 12; ++m) {
      const std::string& name = full ? culture.MonthName(m) : culture.AbbreviatedMonthName(m);
      if (name.size() > best && StartsWithIgnoringAsciiCase(text.substr(pos), name)) {
        best = name.size();
        month = m;
      }
    }
    pos += best;
    return best > 0;
  }

  bool ReadDesignator(bool whole) {
    std::string am = whole ? culture.AmDesignator() : FirstCharacter(culture.AmDesignator());
    std::string pm_ = whole ? culture.PmDesignator() : FirstCharacter(culture.PmDesignator());
    // AM is tried first, so it wins if both designators start alike.
    if (Match(am)) {
      pm = false;
    } else if (Match(pm_)) {
      pm = true;
    } else {
      return false;
    }
    return true;
  }

  bool ReadToken(const Token& t) {
    int n = t.count;
    switch (t.field) {
      case 0: return Match(t.text);
      case 'd': return ReadInt(2, day);
      case 'M': return n >= 3 ? ReadMonthName(n >= 4) : ReadInt(2, month);
      case 'y':
        if (n <= 2) {
          if (!ReadInt(2, year)) return false;
          // Two-digit years fall in 1950 to 2049: 49 reads as 2049 and 50 as 1950.
          year += year < 50 ? 2000 : 1900;
          return true;
        }
        return ReadInt(n > 4 ? n : 4, year);
      case 'h': twelveHour = true; return ReadInt(2, hour);
      case 'H': return ReadInt(2, hour);
      case 'm': return ReadInt(2, minute);
      case 's': return ReadInt(2, second);
      case 'f': {
        int digits = n > 7 ? 7 : n;
        int64_t value = 0;
        // Minimum and maximum are the same, so a fraction needs its exact number of digits: "fff"
        // does not accept "12".
        if (!ReadNumber(digits, digits, value)) return false;
        // Scales up to seven digits, the inverse of the cut made when formatting: "5" read with
        // "f" becomes 5000000 ticks.
        for (int i = digits; i < 7; ++i) value *= 10;
        fractionTicks = value;
        return true;
      }
      case 't': return ReadDesignator(n >= 2);
      default: return false;
    }
  }

  std::string_view text;
  const Culture& culture;
  size_t pos = 0;
  // Fields the pattern does not mention keep these values.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  bool twelveHour = false;
  bool pm = false;
};

std::string_view TrimAscii(std::string_view s) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string DateTimeFormat::Format(const DateTime& value, const Culture& culture) {
  return Format(value, culture.GeneralPattern(), culture);
}

std::string DateTimeFormat::Format(const DateTime& value, std::string_view format, const Culture& culture) {
  std::string out;
  for (const Token& t : Tokenize(Expand(format, culture), culture)) {
    if (t.field == 0) {
      out += t.text;
    } else {
      AppendField(out, t, value, culture);
    }
  }
  return out;
}

bool DateTimeFormat::TryParse(std::string_view text, const Culture& culture, DateTime& out,
                              DateTimeKind kind) {
  text = TrimAscii(text);
  // The first pattern that reads the whole text wins. Trimming happens only here; TryParseExact
  // takes its text as given.
  for (std::string_view pattern : {std::string_view(culture.GeneralPattern()),
                                   std::string_view(culture.ShortDatePattern()), kSortablePattern}) {
    if (TryParseExact(text, pattern, culture, out, kind)) return true;
  }
  return false;
}

bool DateTimeFormat::TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                                   DateTime& out, DateTimeKind kind) {
  Reader reader(text, culture);
  if (!reader.Read(Tokenize(Expand(format, culture), culture))) return false;
  std::optional<DateTime> result = reader.Result(kind);
  if (!result) return false;
  // Assigned only on success, so a failed parse leaves the caller's value untouched.
  out = *result;
  return true;
}

}  // namespace redline
