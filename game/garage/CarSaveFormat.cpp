/*
 * Turns the hub's name set and rental map into flat texts and back. Nothing is escaped, so a name
 * must hold neither "|" nor ":" to come back unchanged.
 */
#include "garage/CarSaveFormat.h"

#include <vector>

#include "core/text/NumberFormat.h"
#include "core/text/NumberParser.h"

namespace redline {

namespace {

// Keeps empty pieces: "a||b" gives "a", "" and "b". An empty text gives one empty piece, so both
// parsers test for that first.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

}  // namespace

std::string CarSaveFormat::JoinUnlocked(const std::set<std::string>& names) {
  std::string text;
  bool first = true;
  for (const auto& name : names) {
    // A flag, not a test for empty text, because an empty name can come first: {"", "a"} must give
    // "|a".
    if (!first) text += '|';
    text += name;
    first = false;
  }
  return text;
}

std::set<std::string> CarSaveFormat::ParseUnlocked(std::string_view text) {
  std::set<std::string> names;
  if (text.empty()) return names;
  for (auto piece : Split(text, '|')) names.emplace(piece);
  return names;
}

std::string CarSaveFormat::JoinRentals(const std::map<std::string, double>& rentals, const Culture& culture) {
  std::string text;
  for (const auto& [name, end] : rentals) {
    if (!text.empty()) text += '|';
    text += name + ":" + NumberFormat::General(end, culture);
  }
  return text;
}

std::map<std::string, double> CarSaveFormat::ParseRentals(std::string_view text, const Culture& culture, double latestEnd) {
  std::map<std::string, double> rentals;
  if (text.empty()) return rentals;
  for (auto piece : Split(text, '|')) {
    auto parts = Split(piece, ':');
    double end = 0;
    // "a:1:2" has three parts and is dropped without affecting its neighbours.
    if (parts.size() != 2 || !NumberParser::TryParseDouble(parts[1], culture, end) || end > latestEnd) continue;
    rentals[std::string(parts[0])] = end;
  }
  return rentals;
}

}  // namespace redline
