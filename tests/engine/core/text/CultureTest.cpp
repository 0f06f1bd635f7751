/*
 * Checks the built-in cultures: lookup by name, then the separators, date pattern, language name
 * and casing rule each one carries. Find returns a pointer to the shared built-in object, or null
 * for an unknown name, so results can be compared by address.
 */
#include "core/text/Culture.h"

#include <gtest/gtest.h>

#include <set>

namespace redline {
namespace {

TEST(Culture, FindsEveryBuiltInByNameIgnoringCaseAndNothingElse) {
  std::set<std::string> names;
  for (const Culture* c : Culture::BuiltIn()) {
    names.insert(c->Name());
    // The set would merge two cultures of the same name, but then Find could not return both
    // pointers, so this line catches duplicates.
    EXPECT_EQ(Culture::Find(c->Name()), c);
  }
  EXPECT_EQ(names, (std::set<std::string>{"", "en-US", "en-GB", "de-DE", "fr-FR", "hi-IN", "tr-TR"}));
  EXPECT_EQ(Culture::Find("DE-de"), Culture::Find("de-DE"));
  EXPECT_EQ(Culture::Find("invariant"), &Culture::Invariant());
  EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
  // A language without its region is no match; there is no fallback from "de" to "de-DE".
  EXPECT_EQ(Culture::Find("de"), nullptr);
}

TEST(Culture, CarriesConventionalData) {
  struct Case {
    const char* name;
    const char* language;
    const char* decimal;
    const char* group;
    const char* general;
  };
  const Case cases[] = {
      {"", "Unknown", ".", ",", "MM/dd/yyyy HH:mm:ss"},
      {"en-US", "English", ".", ",", "M/d/yyyy h:mm:ss tt"},
      {"en-GB", "English", ".", ",", "dd/MM/yyyy HH:mm:ss"},
      {"de-DE", "German", ",", ".", "dd.MM.yyyy HH:mm:ss"},
      {"fr-FR", "French", ",", "\u202F", "dd/MM/yyyy HH:mm:ss"},
      {"hi-IN", "Hindi", ".", ",", "dd-MM-yyyy h:mm:ss tt"},
      {"tr-TR", "Turkish", ",", ".", "dd.MM.yyyy HH:mm:ss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Culture* culture = Culture::Find(c.name);
    // Stops before the null pointer would be dereferenced below.
    ASSERT_NE(culture, nullptr);
    EXPECT_EQ(culture->SystemLanguage(), c.language);
    EXPECT_EQ(culture->DecimalSeparator(), c.decimal);
    EXPECT_EQ(culture->GroupSeparator(), c.group);
    EXPECT_EQ(culture->GeneralPattern(), c.general);
    EXPECT_EQ(culture->UsesTurkishCasing(), std::string(c.name) == "tr-TR");
  }
}

}  // namespace
}  // namespace redline
