#pragma once

#include <vector>

#include "core/math/Color.h"

namespace redline {

// A colour over time 0..1, from colour keys (red, green, blue) and alpha keys, each sorted by
// time and evaluated on their own.
//   Blend: linear interpolation between the two neighbouring keys.
//   Fixed: no interpolation; each key's value holds from just after the previous key up to
//          and including its own time (so a time exactly on a key gives that key).
// Before the first key the first key's value holds, after the last key the last's.
// A default gradient is opaque white (keys at 0 and 1). With no colour keys the colour is
// white, with no alpha keys the alpha is 1.
class Gradient {
 public:
  enum class Mode { Blend, Fixed };

  struct ColorKey {
    Color color;  // its alpha is not used
    float time = 0.0f;
  };
  struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
  };

  Gradient();
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode = Mode::Blend);

  // Key times are clamped to [0, 1] (NaN to 0) and the keys sorted by time, keys at the same
  // time keeping their given order.
  void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

  // The colour at `time`, clamped to [0, 1] (NaN counts as 0).
  Color Evaluate(float time) const;

 private:
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
  Mode mode_ = Mode::Blend;
};

}  // namespace redline
