#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/math/Color.h"

namespace redline {

// One drawn frame: RGBA rows from the bottom up, so (0, 0) is the bottom-left pixel like
// screen coordinates.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel's colour in 0..1; throws PlatformError outside the picture.
  Color At(int x, int y) const;
  // Writes a PNG (top row first, as PNG wants); throws PlatformError when it cannot.
  void SavePng(const std::filesystem::path& file) const;
};

}  // namespace redline
