/*
 * Reads and writes each car's paint as one text entry in the local preferences. Channels are
 * rounded to 8 bits on the way out, so a loaded colour can differ slightly from the one saved.
 */
#include "garage/CarPaintStore.h"

#include <cmath>
#include <cstdio>

#include "core/prefs/LocalPreferences.h"

namespace redline {

namespace {
int Channel(float value) {
  if (!(value > 0.0f)) return 0;  // NaN too
  if (value >= 1.0f) return 255;
  // In the default rounding mode 0.5 gives 127.5, then 128, written as "80". The clamps above keep
  // each channel at two hex digits, so the text fills Format's 8-byte buffer exactly.
  return static_cast<int>(std::nearbyint(value * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::optional<Color> CarPaintStore::Load(const LocalPreferences& preferences, const std::string& carName) {
  return Parse(preferences.GetString(Key(carName)));
}

void CarPaintStore::Save(LocalPreferences& preferences, const std::string& carName, const Color& color) {
  preferences.SetString(Key(carName), Format(color));
  preferences.Save();
}

std::string CarPaintStore::Format(const Color& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
  return text;
}

// Strict about length, but digits may be in either case.
std::optional<Color> CarPaintStore::Parse(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], 1.0f};
}

}  // namespace redline
