#pragma once

#include "render/gl/GlApi.h"

namespace redline {

// A square depth texture with its framebuffer, drawn from the sun and read by the lit pass as
// a comparison sampler: outside the map everything is lit. Hard shadows read it with nearest
// filtering, soft ones with linear (each tap a 2 x 2 comparison blend).
class ShadowMap {
 public:
  // Throws GlError when the driver will not draw into a depth texture.
  ShadowMap(const GlApi& gl, int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Binds the framebuffer over the whole map and clears it to the far plane.
  void BeginDrawing();
  // Back to the window's framebuffer; the caller sets the viewport again.
  void EndDrawing();
  void Bind(int unit, bool smooth);

  int Size() const { return size_; }

 private:
  const GlApi& gl_;
  int size_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  bool smooth_ = false;
};

}  // namespace redline
