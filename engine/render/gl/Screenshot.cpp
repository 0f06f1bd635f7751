/*
 * Reads single pixels from a captured frame and saves it as a PNG. Both methods rely on rgba
 * holding width * height * 4 bytes.
 */
#include "render/gl/Screenshot.h"

#include <stb_image_write.h>

#include "core/Errors.h"

namespace redline {

Color Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    throw PlatformError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the screenshot");
  // Widened before multiplying so large pictures do not overflow int. At width 4, pixel (1, 2)
  // starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void Screenshot::SavePng(const std::filesystem::path& file) const {
  // Also guards the height - 1 below, which would go negative for an empty picture.
  if (Empty()) throw PlatformError("no frame to save");
  const int stride = width * 4;
  // Bottom-up rows written with a negative stride from the last row.
  const std::uint8_t* top = rgba.data() + static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, top, -stride))
    throw PlatformError("cannot write " + file.string());
}

}  // namespace redline
