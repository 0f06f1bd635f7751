#pragma once

#include <cstdint>

#include "render/gl/GlApi.h"

namespace redline {

// One OpenGL texture, deleted with this object. RGBA pictures, or single-channel coverage
// (glyphs) read as white with the coverage as alpha.
class GlTexture {
 public:
  enum class Format { Rgba, Coverage };

  GlTexture(const GlApi& gl, int width, int height, Format format, const std::uint8_t* pixels, bool smooth = true);
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Replaces a rectangle of pixels (rows from the bottom up, tightly packed).
  void Update(int x, int y, int width, int height, const std::uint8_t* pixels);
  void Bind(int unit) const;

  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  const GlApi& gl_;
  GLuint id_ = 0;
  int width_;
  int height_;
  Format format_;
};

}  // namespace redline
