/*
 * Turns encoded picture bytes into RGBA pixels held bottom row first, and reads single pixels
 * back. Decode checks the size in the header before it asks stb_image for pixels, so a picture
 * over kMaxSide is refused before it is unpacked. Its result goes through the constructor, which
 * rejects a buffer whose length disagrees with the size.
 */
#include "render/Texture.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace redline {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  // The sign tests come first because a negative side would turn into a huge value in the cast to
  // size_t.
  if (width_ < 0 || height_ < 0 || rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
    throw PlatformError("texture " + name_ + ": pixel data does not match its size");
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, const std::string& name) {
  // stb_image takes the length as an int, so a larger count would not survive the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) throw ImageDecodeError("Cannot decode picture " + name + ": empty or too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // stb_image keeps its failure reason in a global; we only use the pass/fail result.
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) throw ImageDecodeError("Cannot decode picture " + name + ": not a known image format");
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    throw ImageDecodeError("Cannot decode picture " + name + ": size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
  // The 4 asks for four channels whatever the file holds; comp still receives the file's own
  // count, so the row size must not use it.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) throw ImageDecodeError("Cannot decode picture " + name + ": damaged image data");
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(h));
  // With h = 3, file row 0 lands in row 2 and file row 2 in row 0.
  for (int y = 0; y < h; ++y)  // files store the top row first
    std::memcpy(rgba.data() + static_cast<std::size_t>(h - 1 - y) * row, pixels + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

std::uint32_t Texture::PixelRgba(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  // Red ends up in the top byte: 0x11, 0x22, 0x33, 0x44 give 0x11223344.
  return static_cast<std::uint32_t>(rgba_[at]) << 24 | static_cast<std::uint32_t>(rgba_[at + 1]) << 16 |
         static_cast<std::uint32_t>(rgba_[at + 2]) << 8 | rgba_[at + 3];
}

}  // namespace redline
