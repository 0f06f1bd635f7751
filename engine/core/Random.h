#pragma once

namespace redline {

// The current device's random numbers, for game code (seeded per device; tests inject values).
struct Random {
  static float Value();                    // [0, 1], both ends included
  static float Range(float a, float b);    // both ends included
  static int Range(int a, int b);          // a up to but not including b
  static int RangeInclusive(int a, int b);
};

}  // namespace redline
