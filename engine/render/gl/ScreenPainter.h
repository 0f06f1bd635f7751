#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/math/Matrix4x4.h"
#include "core/math/Vector3.h"
#include "render/Texture.h"
#include "render/gl/ColourVertexArray.h"
#include "render/gl/GlTexture.h"
#include "render/gl/TexturedWorldShader.h"

namespace redline {

// Draws the pictures of ScreenPictures: each as one unlit quad over the front face (towards
// local -z) of its object's mesh bounds, pulled towards the camera in depth so it wins over the
// face it covers. One GPU texture per screen, refilled only when its picture changes.
class ScreenPainter {
 public:
  explicit ScreenPainter(const GlApi& gl);

  // One screen to draw this frame; `key` tells screens apart across frames (never followed).
  void Add(const void* key, const Texture& picture, const Matrix4x4& model, const Vector3& boundsMin,
           const Vector3& boundsMax);
  // Draws what was added since the last call into the bound framebuffer, then forgets screens
  // not added this time.
  void Draw(const Matrix4x4& viewProjection);
  int LastCount() const { return lastCount_; }

 private:
  struct Surface {
    const Texture* uploaded = nullptr;
    std::unique_ptr<GlTexture> texture;
    bool used = false;
  };
  struct Quad {
    const GlTexture* texture;
    std::size_t first;
  };
  const GlApi& gl_;
  TexturedWorldShader shader_;
  ColourVertexArray array_;
  std::map<const void*, Surface> surfaces_;
  std::vector<ColourVertexArray::Vertex> vertices_;
  std::vector<Quad> quads_;
  int lastCount_ = 0;
};

}  // namespace redline
