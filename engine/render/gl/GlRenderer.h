#pragma once

#include <memory>

#include "core/DeviceSystem.h"
#include "core/math/Color.h"
#include "render/gl/MeshPainter.h"
#include "render/gl/Screenshot.h"

namespace redline {

class FontAtlas;
class GlMeshCache;
class GlTextureCache;
class ParticlePainter;
class SdlWindow;
class UiBatch;
class Label;
class UiPainter;

// Draws one device's frame into its window at frame step 9: the sky colour, the main
// camera's view of the scene (meshes lit and shadowed, then particles), world labels
// depth-tested against it, then the UI over everything. Keeps the window, the
// screen state and the UI's screen size in step: a screen-state change resizes the window,
// a resized window becomes the current resolution. The window must outlive the renderer.
class GlRenderer : public DeviceSystem {
 public:
  static constexpr Color kDefaultSky{0.52f, 0.70f, 0.90f, 1.0f};

  GlRenderer(Device& device, SdlWindow& window);
  ~GlRenderer() override;

  void Render(Device& device) override;

  void SetSkyColor(const Color& c) { sky_ = c; }
  Color SkyColor() const { return sky_; }

  // The next frame drawn is kept (read back before the swap).
  void CaptureNextFrame() { captureNext_ = true; }
  const Screenshot& Captured() const { return captured_; }

  // The room a label's text takes in its own units, in the font the window draws it with.
  Vector2 MeasureText(const Label& label);

  // Milliseconds the last Render took on this thread, swap included.
  double LastFrameMilliseconds() const { return lastFrameMs_; }
  // What the last frame drew of the scene (nothing without a main camera).
  const MeshPainter::Stats& LastMeshStats() const;
  int LastParticleCount() const;

 private:
  void SyncScreen(Device& device);

  SdlWindow& window_;
  std::unique_ptr<UiBatch> batch_;
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<UiPainter> ui_;
  std::unique_ptr<GlMeshCache> meshes_;
  std::unique_ptr<MeshPainter> meshPainter_;
  std::unique_ptr<ParticlePainter> particles_;
  bool drewScene_ = false;
  Color sky_ = kDefaultSky;
  unsigned appliedVersion_ = ~0u;
  bool captureNext_ = false;
  Screenshot captured_;
  double lastFrameMs_ = 0.0;
};

}  // namespace redline
