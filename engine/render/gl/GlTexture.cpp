/*
 * Wraps a single-level 2D texture: the constructor allocates and fills it, Update overwrites part
 * of it and Bind attaches it to a texture unit for drawing. The format chosen at construction also
 * decides how Update reads its pixels. All of it, the destructor included, needs the GL context to
 * be current.
 */
#include "render/gl/GlTexture.h"

namespace redline {

GlTexture::GlTexture(const GlApi& gl, int width, int height, Format format, const std::uint8_t* pixels, bool smooth)
    : gl_(gl), width_(width), height_(height), format_(format) {
  gl.GenTextures(1, &id_);
  gl.BindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed. With GL's default alignment of 4, a coverage row 5 pixels wide would
  // be read as 8 bytes and the picture would skew.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // The default minifying filter expects mipmaps; as only level 0 is uploaded, the texture would
  // be incomplete without this.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (format == Format::Coverage) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    // The stored byte lands in red and is read back as alpha, so a byte of 255 samples as (1, 1,
    // 1, 1) and 0 as (1, 1, 1, 0).
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
}

GlTexture::~GlTexture() { gl_.DeleteTextures(1, &id_); }

void GlTexture::Update(int x, int y, int width, int height, const std::uint8_t* pixels) {
  // Binds on whichever unit is active and leaves the texture bound there.
  gl_.BindTexture(GL_TEXTURE_2D, id_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format_ == Format::Coverage)
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
  else
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlTexture::Bind(int unit) const {
  // The unit counts from 0 and stays the active one after the call.
  gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  gl_.BindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace redline
