#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/math/Color.h"
#include "core/math/Matrix4x4.h"
#include "render/QualitySettings.h"
#include "render/gl/CameraView.h"
#include "render/gl/GlMeshCache.h"
#include "render/gl/ScreenPainter.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/ShadowFrustum.h"
#include "render/gl/ShadowMap.h"

namespace redline {

class Device;

// Draws a device's mesh renderers with their material colours, lit by the sun (its colour
// times its intensity, plus an ambient term tinted by the sky) and shadowed through a shadow
// map as the quality settings say: Off draws no map, HardOnly samples it once (hard edges),
// All filters it (soft edges). The sun's castShadows and each renderer's castShadows and
// receiveShadows are honoured. Opaque materials first, then the pictures of ScreenPictures on
// their objects' meshes (ScreenPainter), then translucent materials back to front.
class MeshPainter {
 public:
  static constexpr int kShadowMapSize = 2048;
  static constexpr float kShadowDistance = 60.0f;  // metres from the camera

  MeshPainter(const GlApi& gl, GlMeshCache& meshes);

  // Leaves the window's framebuffer bound with a viewport of width x height.
  void Draw(Device& device, const CameraView& camera, int width, int height, const Color& sky);

  // What the last Draw did, for tests and the bench.
  struct Stats {
    int drawn = 0;            // renderers drawn in the lit pass
    int screens = 0;          // pictures drawn on screens
    int shadowCasters = 0;    // drawn into the shadow map (0: no map this frame)
    ShadowQuality shadows = ShadowQuality::Off;  // as applied
  };
  const Stats& LastStats() const { return stats_; }

 private:
  struct Item {
    const GlMesh* mesh;
    Matrix4x4 model;
    Color color;
    bool casts;
    bool receives;
    float distance;  // from the camera, for the translucent order
  };
  void Collect(Device& device, const CameraView& camera);
  std::optional<ShadowFrustum::Bounds> CasterBounds() const;
  void DrawShadowMap(const Matrix4x4& lightViewProjection);
  void DrawScreens(const CameraView& camera);

  const GlApi& gl_;
  GlMeshCache& meshes_;
  ShaderProgram lit_;
  ShaderProgram depth_;
  ScreenPainter screens_;
  std::unique_ptr<ShadowMap> shadowMap_;  // made when shadows are first drawn
  std::vector<Item> items_;
  std::vector<std::pair<Vector3, Vector3>> bounds_;  // world boxes of the casters
  Stats stats_;
};

}  // namespace redline
