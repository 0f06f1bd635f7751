#pragma once

#include <optional>
#include <string>

#include "core/math/Color.h"

namespace redline {

class LocalPreferences;

// The paint a player chose for each of their cars in the garage, kept in the local preferences
// under "CarPaint_" + car name as "#RRGGBB" text (culture-free, 8 bits a channel, opaque).
class CarPaintStore {
 public:
  static std::string Key(const std::string& carName) { return "CarPaint_" + carName; }

  // The kept paint, or none when the car was never painted or the text is not a colour.
  static std::optional<Color> Load(const LocalPreferences& preferences, const std::string& carName);
  // Keeps the colour (its alpha dropped) and saves the store at once.
  static void Save(LocalPreferences& preferences, const std::string& carName, const Color& color);

  static std::string Format(const Color& color);
  static std::optional<Color> Parse(const std::string& text);
};

}  // namespace redline
