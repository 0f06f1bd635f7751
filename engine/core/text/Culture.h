#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace redline {

// How one culture writes numbers and dates. Immutable; the built-in ones live for the whole
// process, and tests may build their own from Data.
class Culture {
 public:
  struct Data {
    std::string name;                 // "de-DE"; empty for the invariant culture
    std::string systemLanguage;       // the platform's language name: "English", "German", ...
    std::string decimalSeparator;
    std::string groupSeparator;
    std::string negativeSign;
    std::string positiveSign;
    std::string nanSymbol;
    std::string positiveInfinitySymbol;
    std::string negativeInfinitySymbol;
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    std::string amDesignator;
    std::string pmDesignator;
    std::string timeSeparator;        // what ':' in a date pattern writes
    std::string dateSeparator;        // what '/' in a date pattern writes
    std::string shortDatePattern;
    std::string longTimePattern;
    bool turkishCasing = false;       // i upper-cases to dotted I, dotless i to I
  };

  explicit Culture(Data data);

  // The culture-independent culture, also found under "" and "invariant".
  static const Culture& Invariant();
  // A built-in culture by name, ignoring ASCII case; nullptr when there is none.
  static const Culture* Find(std::string_view name);
  // Every built-in culture, the invariant one first.
  static std::span<const Culture* const> BuiltIn();

  const std::string& Name() const { return data.name; }
  const std::string& SystemLanguage() const { return data.systemLanguage; }
  const std::string& DecimalSeparator() const { return data.decimalSeparator; }
  const std::string& GroupSeparator() const { return data.groupSeparator; }
  const std::string& NegativeSign() const { return data.negativeSign; }
  const std::string& PositiveSign() const { return data.positiveSign; }
  const std::string& NanSymbol() const { return data.nanSymbol; }
  const std::string& PositiveInfinitySymbol() const { return data.positiveInfinitySymbol; }
  const std::string& NegativeInfinitySymbol() const { return data.negativeInfinitySymbol; }
  // month is 1 to 12.
  const std::string& MonthName(int month) const { return data.monthNames.at(month - 1); }
  const std::string& AbbreviatedMonthName(int month) const {
    return data.abbreviatedMonthNames.at(month - 1);
  }
  const std::string& AmDesignator() const { return data.amDesignator; }
  const std::string& PmDesignator() const { return data.pmDesignator; }
  const std::string& TimeSeparator() const { return data.timeSeparator; }
  const std::string& DateSeparator() const { return data.dateSeparator; }
  const std::string& ShortDatePattern() const { return data.shortDatePattern; }
  const std::string& LongTimePattern() const { return data.longTimePattern; }
  // Short date, a space, long time: the pattern of a date-time written without a format.
  const std::string& GeneralPattern() const { return generalPattern; }
  bool UsesTurkishCasing() const { return data.turkishCasing; }

 private:
  Data data;
  std::string generalPattern;
};

}  // namespace redline
