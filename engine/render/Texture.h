#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"

namespace redline {

// Data that is not a picture we can decode.
class ImageDecodeError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// A picture in memory: 8-bit RGBA rows from the bottom row up (so pixel (0, 0) is the bottom
// left, like screen coordinates). The window backend uploads it; headless it is plain data.
class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // PNG, JPEG, BMP, TGA or GIF (first frame) through stb_image. Throws ImageDecodeError.
  static std::shared_ptr<Texture> Decode(std::string_view bytes, const std::string& name);

  // Largest side we accept, so a hostile header cannot make us allocate without bound.
  static constexpr int kMaxSide = 8192;

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
  // The RGBA bytes of one pixel, x from the left and y from the bottom.
  std::uint32_t PixelRgba(int x, int y) const;

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace redline
