#pragma once

#include <vector>

#include "render/gl/CameraView.h"
#include "render/gl/ColourVertexArray.h"
#include "render/gl/GlApi.h"
#include "render/gl/GlTexture.h"
#include "render/gl/TexturedWorldShader.h"

namespace redline {

class Device;

// Draws every live particle of the device's particle systems as a round, soft-edged billboard
// facing the camera: startSize metres across in the system's start colour, fading out over
// the last third of its life. Depth-tested against the scene but not writing depth, far to near.
class ParticlePainter {
 public:
  explicit ParticlePainter(const GlApi& gl);
  ~ParticlePainter();
  ParticlePainter(const ParticlePainter&) = delete;
  ParticlePainter& operator=(const ParticlePainter&) = delete;

  void Draw(Device& device, const CameraView& camera);
  // Billboards drawn by the last Draw.
  int LastCount() const { return lastCount_; }

 private:
  using Vertex = ColourVertexArray::Vertex;
  struct Sprite {
    Vector3 position;
    float size;
    Color color;
    float distance;
  };
  const GlApi& gl_;
  TexturedWorldShader shader_;
  GlTexture dot_;
  ColourVertexArray array_;
  std::vector<Sprite> sprites_;
  std::vector<Vertex> vertices_;
  int lastCount_ = 0;
};

}  // namespace redline
