#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace redline {

class Culture;

// The texts in which the hub keeps its unlock set and its rentals, locally and in the cloud.
// Rental ends are OLE dates written in the given culture (15 significant digits, its decimal
// mark, no group separators) and read with its number rules, as stored copies expect.
class CarSaveFormat {
 public:
  // Names joined with "|"; "" for none.
  static std::string JoinUnlocked(const std::set<std::string>& names);
  // "" gives no names; otherwise every piece between "|" is a name, empty pieces included.
  static std::set<std::string> ParseUnlocked(std::string_view text);

  // "name:end" entries joined with "|"; "" for none.
  static std::string JoinRentals(const std::map<std::string, double>& rentals, const Culture& culture);
  // Keeps each piece of exactly two ":" parts whose second reads as a number no later than
  // latestEnd (a later one cannot come from a 30-minute rental: it is a misread text); a later
  // piece for a name replaces an earlier one. Other pieces are skipped.
  static std::map<std::string, double> ParseRentals(std::string_view text, const Culture& culture, double latestEnd);
};

}  // namespace redline
