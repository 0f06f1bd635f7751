#pragma once

namespace redline {

// A display mode: size in pixels and refresh rate in hertz.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;

  bool operator==(const Resolution&) const = default;
  // By width, then height, then refresh rate: the order the settings list shows.
  bool operator<(const Resolution& o) const {
    if (width != o.width) return width < o.width;
    if (height != o.height) return height < o.height;
    return refreshRate < o.refreshRate;
  }
};

}  // namespace redline
