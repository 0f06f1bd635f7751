#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "render/gl/GlApi.h"
#include "render/gl/GlTexture.h"
#include "render/gl/ShaderProgram.h"

namespace redline {

// Collects tinted, textured quads in screen pixels (origin bottom left) and draws them in the
// order given, one draw call per run of the same texture, with premultiplied-free alpha blending.
class UiBatch {
 public:
  explicit UiBatch(const GlApi& gl);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Corners bottom left, top left, top right, bottom right; uv the same order.
  void Quad(const GlTexture& texture, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv,
            const Color& color);
  // Draws everything collected over a view of the given size, then empties the batch.
  void Flush(int viewWidth, int viewHeight);
  std::size_t QuadCount() const { return vertices_.size() / 6; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Run {
    const GlTexture* texture;
    std::size_t first;
    std::size_t count;
  };
  const GlApi& gl_;
  ShaderProgram shader_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace redline
