// The unlock-list and rental texts under a point and a comma culture.
#include <gtest/gtest.h>

#include "core/text/Culture.h"
#include "garage/CarSaveFormat.h"

namespace redline {
namespace {

using Names = std::set<std::string>;
using Rentals = std::map<std::string, double>;

TEST(CarSaveFormat, UnlockListKeepsEmptyPiecesAsNames) {
  const struct {
    const char* text;
    Names names;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A||B", {"A", "", "B"}},
      {"|", {""}},
      {"A|A", {"A"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CarSaveFormat::ParseUnlocked(c.text), c.names) << c.text;
    if (c.names != Names{""}) {
      EXPECT_EQ(CarSaveFormat::ParseUnlocked(CarSaveFormat::JoinUnlocked(c.names)), c.names) << c.text;
    }
  }
  // A lone empty name writes as "", which reads as no names: such a car cannot stay unlocked.
  EXPECT_EQ(CarSaveFormat::JoinUnlocked({""}), "");
}

TEST(CarSaveFormat, RentalTextsFollowTheCultureAndSkipBadPieces) {
  const Culture& point = *Culture::Find("en-US");
  const Culture& comma = *Culture::Find("de-DE");
  const double latest = 46001;
  const struct {
    const Culture* culture;
    const char* text;
    Rentals rentals;
  } cases[] = {
      {&point, "A:46000.5|B|C:abc", {{"A", 46000.5}}},
      {&comma, "A:46000,5", {{"A", 46000.5}}},
      {&point, " A: 46000.5 ", {{" A", 46000.5}}},         // white space around the number only
      {&point, "A:46000.25|A:46000.5", {{"A", 46000.5}}},  // a later piece replaces
      {&point, "Odd:Name:46000.5|B:4.6e4", {{"B", 46000}}},
      {&point, "A:46000.5|B:99999", {{"A", 46000.5}}},  // beyond any 30-minute rental
      {&point, "A:0x10|B:inf|C:nan", {}},
      {&point, "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CarSaveFormat::ParseRentals(c.text, *c.culture, latest), c.rentals) << c.text;

  const Rentals two{{"A", 46000.5}, {"B", 45999.125}};
  EXPECT_EQ(CarSaveFormat::JoinRentals(two, point), "A:46000.5|B:45999.125");
  EXPECT_EQ(CarSaveFormat::JoinRentals(two, comma), "A:46000,5|B:45999,125");
  EXPECT_EQ(CarSaveFormat::ParseRentals(CarSaveFormat::JoinRentals(two, comma), comma, latest), two);
  // 15 significant digits: not bit-exact, but close.
  EXPECT_EQ(CarSaveFormat::JoinRentals({{"A", 46000.52083333333}}, point), "A:46000.5208333333");
}

}  // namespace
}  // namespace redline
