#pragma once

#include <array>
#include <memory>
#include <vector>

#include "render/gl/ColourVertexArray.h"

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
  // The depth (normalised device z, -1 near to 1 far) of the quads added from now on; only a
  // depth-tested flush looks at it. Flushing sets it back to 0.
  void SetDepth(float ndcDepth) { depth_ = ndcDepth; }
  // Draws everything collected over a view of the given size, then empties the batch. A
  // depth-tested flush hides quads behind what the scene drew (world labels), without
  // writing depth itself.
  void Flush(int viewWidth, int viewHeight, bool depthTested = false);
  std::size_t QuadCount() const { return vertices_.size() / 6; }

 private:
  using Vertex = ColourVertexArray::Vertex;  // z holds the quad's depth
  struct Run {
    const GlTexture* texture;
    std::size_t first;
    std::size_t count;
  };
  const GlApi& gl_;
  ShaderProgram shader_;
  ColourVertexArray array_;
  std::vector<Vertex> vertices_;
  float depth_ = 0.0f;
  std::vector<Run> runs_;
};

}  // namespace redline
