/*
 * Supplies the fixed set of cultures that formatting and casing read their symbols, names and
 * patterns from. Each built-in starts from the data built by English and replaces what differs, so
 * a field left alone keeps its English value. The finished cultures sit in one table, built on
 * first use, and lookups hand out pointers and references into it.
 */
#include "core/text/Culture.h"

#include <utility>

namespace redline {
namespace {

// Folds ASCII letters alone; other bytes must match exactly. Culture names compare the same way
// whatever the device's language.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

const std::array<std::string, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> kEnglishAbbreviated = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The parameters are what differs between the English variants. The rest, such as ":" and "/" as
// time and date separators, is the common base for the other cultures, so a change here reaches
// each one that does not override it.
Culture::Data English(std::string name, std::string amDesignator, std::string pmDesignator,
                      std::string shortDate, std::string longTime) {
  Culture::Data d;
  d.name = std::move(name);
  d.systemLanguage = "English";
  d.decimalSeparator = ".";
  d.groupSeparator = ",";
  d.negativeSign = "-";
  d.positiveSign = "+";
  d.nanSymbol = "NaN";
  d.positiveInfinitySymbol = "\u221E";
  d.negativeInfinitySymbol = "-\u221E";
  d.monthNames = kEnglishMonths;
  d.abbreviatedMonthNames = kEnglishAbbreviated;
  d.amDesignator = std::move(amDesignator);
  d.pmDesignator = std::move(pmDesignator);
  d.timeSeparator = ":";
  d.dateSeparator = "/";
  d.shortDatePattern = std::move(shortDate);
  d.longTimePattern = std::move(longTime);
  return d;
}

// The empty name is what lets Find("") reach this culture. Infinity is spelled out here, where the
// English base uses the ∞ sign.
Culture::Data InvariantData() {
  Culture::Data d = English("", "AM", "PM", "MM/dd/yyyy", "HH:mm:ss");
  d.systemLanguage = "Unknown";
  d.positiveInfinitySymbol = "Infinity";
  d.negativeInfinitySymbol = "-Infinity";
  return d;
}

Culture::Data German() {
  Culture::Data d = English("de-DE", "AM", "PM", "dd.MM.yyyy", "HH:mm:ss");
  d.systemLanguage = "German";
  // Decimal and group separators swap roles compared with English, so both must be set together;
  // changing one alone would leave the same character with two meanings.
  d.decimalSeparator = ",";
  d.groupSeparator = ".";
  d.dateSeparator = ".";
  d.monthNames = {"Januar", "Februar", "M\u00E4rz",    "April",   "Mai",      "Juni",
                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  d.abbreviatedMonthNames = {"Jan.", "Feb.", "M\u00E4rz", "Apr.", "Mai",  "Juni",
                             "Juli", "Aug.", "Sept.",     "Okt.", "Nov.", "Dez."};
  return d;
}

Culture::Data French() {
  Culture::Data d = English("fr-FR", "AM", "PM", "dd/MM/yyyy", "HH:mm:ss");
  d.systemLanguage = "French";
  d.decimalSeparator = ",";
  // U+202F, the narrow no-break space, takes three bytes in UTF-8, so code that reads a separator
  // must treat it as a string and not as one char.
  d.groupSeparator = "\u202F";
  d.monthNames = {"janvier", "f\u00E9vrier", "mars",      "avril",   "mai",      "juin",
                  "juillet", "ao\u00FBt",    "septembre", "octobre", "novembre", "d\u00E9cembre"};
  d.abbreviatedMonthNames = {"janv.", "f\u00E9vr.", "mars",  "avr.", "mai",  "juin",
                             "juil.", "ao\u00FBt",  "sept.", "oct.", "nov.", "d\u00E9c."};
  return d;
}

Culture::Data Hindi() {
  // The "tt" in the long time pattern goes with a 12-hour "h", so the AM and PM texts matter here.
  // Number separators stay English.
  Culture::Data d = English("hi-IN", "AM", "PM", "dd-MM-yyyy", "h:mm:ss tt");
  d.systemLanguage = "Hindi";
  d.dateSeparator = "-";
  d.monthNames = {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून",
                  "जुलाई", "अगस्त", "सितंबर", "अक्तूबर", "नवंबर", "दिसंबर"};
  d.abbreviatedMonthNames = {"जन॰", "फ़र॰", "मार्च", "अप्रैल", "मई", "जून",
                             "जुल॰", "अग॰", "सित॰", "अक्तू॰", "नव॰", "दिस॰"};
  return d;
}

Culture::Data Turkish() {
  Culture::Data d = English("tr-TR", "\u00D6\u00D6", "\u00D6S", "dd.MM.yyyy", "HH:mm:ss");
  d.systemLanguage = "Turkish";
  d.decimalSeparator = ",";
  d.groupSeparator = ".";
  d.dateSeparator = ".";
  d.monthNames = {"Ocak",   "\u015Eubat",  "Mart",    "Nisan", "May\u0131s", "Haziran",
                  "Temmuz", "A\u011Fustos", "Eyl\u00FCl", "Ekim",  "Kas\u0131m", "Aral\u0131k"};
  d.abbreviatedMonthNames = {"Oca", "\u015Eub",  "Mar", "Nis", "May", "Haz",
                             "Tem", "A\u011Fu", "Eyl", "Eki", "Kas", "Ara"};
  // This flag makes CaseMapping::ToUpper turn "i" into U+0130.
  d.turkishCasing = true;
  return d;
}

struct BuiltInTable {
  // The invariant culture must stay first, because Invariant() returns element 0 and BuiltIn()
  // promises that order. When adding a culture, raise both array sizes: the constructor fills
  // pointers using the size of cultures.
  std::array<Culture, 7> cultures{
      Culture(InvariantData()),
      Culture(English("en-US", "AM", "PM", "M/d/yyyy", "h:mm:ss tt")),
      Culture(English("en-GB", "am", "pm", "dd/MM/yyyy", "HH:mm:ss")),
      Culture(German()),
      Culture(French()),
      Culture(Hindi()),
      Culture(Turkish()),
  };
  std::array<const Culture*, 7> pointers{};

  BuiltInTable() {
    // The pointers refer to elements of this same object, so a copied or moved table would still
    // point into the old one. Table() avoids that by constructing it in place.
    for (size_t i = 0; i < cultures.size(); ++i) pointers[i] = &cultures[i];
  }
};

const BuiltInTable& Table() {
  // A local static is initialized once, even when several threads make the first call together,
  // and its elements keep their addresses, so callers may hold on to the results.
  static const BuiltInTable table;
  return table;
}

}  // namespace

Culture::Culture(Data data_) : data(std::move(data_)) {
  // Joined once here so GeneralPattern() can return a reference. German gives "dd.MM.yyyy
  // HH:mm:ss".
  generalPattern = data.shortDatePattern + " " + data.longTimePattern;
}

const Culture& Culture::Invariant() { return Table().cultures[0]; }

const Culture* Culture::Find(std::string_view name) {
  // This alias needs its own test because the invariant culture's stored name is empty. The loop
  // below finds it under "" and would find German under "DE-de".
  if (SameNameIgnoringCase(name, "invariant")) return &Invariant();
  for (const Culture& c : Table().cultures) {
    if (SameNameIgnoringCase(name, c.Name())) return &c;
  }
  return nullptr;
}

std::span<const Culture* const> Culture::BuiltIn() { return Table().pointers; }

}  // namespace redline
