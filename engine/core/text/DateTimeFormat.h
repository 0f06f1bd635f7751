#pragma once

#include <string>
#include <string_view>

#include "core/text/Culture.h"
#include "core/text/DateTime.h"

namespace redline {

// Date-times as text in a culture.
//
// A whole format of one letter is a standard format: "d" short date, "T" long time, "G" (and
// the empty format) the general pattern, "s" sortable "yyyy-MM-ddTHH:mm:ss". Anything else is
// a custom pattern of these specifiers:
//   d dd          day, without and with a leading zero (more d's also write two digits: day
//                 names are not carried by cultures)
//   M MM MMM MMMM month number, two-digit number, abbreviated name, full name
//   y yy yyy...   year mod 100 (y, yy); the full year padded to as many digits as y's (yyy+)
//   h hh H HH     12-hour and 24-hour clock, without and with a leading zero
//   m mm s ss     minutes, seconds
//   f...fffffff   that many digits of the second's fraction
//   t tt          first letter of the AM/PM designator, the whole designator
//   :  /          the culture's time separator and date separator
//   '...' "..."   literal text; \c a literal character; % alone is ignored (so "%d" is day)
// Every other character is written as it is.
class DateTimeFormat {
 public:
  static std::string Format(const DateTime& value, const Culture& culture);
  static std::string Format(const DateTime& value, std::string_view format, const Culture& culture);

  // Reads the general pattern of the culture, or its short date alone (midnight), or the
  // sortable form; leading and trailing ASCII white space is allowed. Fails on anything else.
  static bool TryParse(std::string_view text, const Culture& culture, DateTime& out,
                       DateTimeKind kind = DateTimeKind::Unspecified);
  // Reads text written with `format`: numeric fields take one digit up to their width (so "d"
  // and "dd" both read "7" and "07"), names and designators match ignoring ASCII case, other
  // text must match exactly. A pattern without a date reads on 0001-01-01.
  static bool TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                            DateTime& out, DateTimeKind kind = DateTimeKind::Unspecified);
};

}  // namespace redline
