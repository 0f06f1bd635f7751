/*
 * Runs a frame from start to swap: settle the window size, clear, draw the scene if there is a
 * main camera, then the UI. The painters share one batch, one font atlas and the two GPU caches,
 * all owned here. Depth left by the meshes is what world labels are tested against, so the scene
 * has to come first and the labels need a flush of their own before the UI is painted.
 */
#include "render/gl/GlRenderer.h"

#include <chrono>

#include "core/Device.h"
#include "render/Camera.h"
#include "render/ScreenState.h"
#include "render/gl/CameraView.h"
#include "render/gl/FontAtlas.h"
#include "render/gl/GlMeshCache.h"
#include "render/gl/ParticlePainter.h"
#include "render/gl/GlTextureCache.h"
#include "render/gl/SdlWindow.h"
#include "render/gl/UiBatch.h"
#include "render/gl/UiPainter.h"
#include "ui/UiEventSystem.h"

namespace redline {

// The painters keep references to the objects made before them, so the members' declaration order
// matters: it builds them last and destroys them first.
GlRenderer::GlRenderer(Device& device, SdlWindow& window)
    : window_(window),
      batch_(std::make_unique<UiBatch>(window.Gl())),
      font_(std::make_unique<FontAtlas>(window.Gl(), REDLINE_FONT_DIR)),
      textures_(std::make_unique<GlTextureCache>(window.Gl())),
      ui_(std::make_unique<UiPainter>(*batch_, *font_, *textures_)),
      meshes_(std::make_unique<GlMeshCache>(window.Gl())),
      meshPainter_(std::make_unique<MeshPainter>(window.Gl(), *meshes_)),
      particles_(std::make_unique<ParticlePainter>(window.Gl())) {
  ScreenState& screen = device.Slot<ScreenState>();
  if (auto modes = window.DisplayModes(); !modes.empty()) screen.SetSupportedResolutions(std::move(modes));
  // The window was opened at the size the game asked for; from here on they follow each other.
  screen.SetResolution(window.PixelWidth(), window.PixelHeight(), window.FullScreen());
  // Read after SetResolution, so the first SyncScreen does not take this change for a request.
  appliedVersion_ = screen.Version();
}

GlRenderer::~GlRenderer() = default;

// A request for 1920 x 1080 that ends in a 1900 x 1000 window is written back as 1900 x 1000.
// Recording the version last keeps that write from causing another resize.
void GlRenderer::SyncScreen(Device& device) {
  ScreenState& screen = device.Slot<ScreenState>();
  if (screen.Version() != appliedVersion_) window_.Resize(screen.Width(), screen.Height(), screen.FullScreen());
  // The window has the last word: the player may have dragged its border since.
  const int w = window_.PixelWidth(), h = window_.PixelHeight();
  if (w != screen.Width() || h != screen.Height() || window_.FullScreen() != screen.FullScreen())
    screen.SetResolution(w, h, window_.FullScreen());
  appliedVersion_ = screen.Version();
  UiEventSystem& events = UiEventSystem::Of(device);
  const Vector2 size{static_cast<float>(w), static_cast<float>(h)};
  if (events.ScreenSize() != size) events.SetScreenSize(size);
}

const MeshPainter::Stats& GlRenderer::LastMeshStats() const {
  // Static, because a reference to it is returned.
  static constexpr MeshPainter::Stats kNothing{};
  return drewScene_ ? meshPainter_->LastStats() : kNothing;
}

int GlRenderer::LastParticleCount() const { return drewScene_ ? particles_->LastCount() : 0; }

Vector2 GlRenderer::MeasureText(const Label& label) { return ui_->MeasureText(label); }

void GlRenderer::Render(Device& device) {
  const auto start = std::chrono::steady_clock::now();
  Device::Scope scope(device);
  SyncScreen(device);
  const GlApi& gl = window_.Gl();
  // Read after SyncScreen, which may have resized the window.
  const int w = window_.PixelWidth(), h = window_.PixelHeight();
  const Vector2 size{static_cast<float>(w), static_cast<float>(h)};
  gl.Viewport(0, 0, w, h);
  // Clearing obeys the depth mask; with writes off, the last frame's depth would stay.
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(sky_.r, sky_.g, sky_.b, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Camera* camera = Camera::Main();
  drewScene_ = camera != nullptr;
  if (camera) {
    const CameraView view = CameraView::Of(*camera, w, h);
    meshPainter_->Draw(device, view, w, h, sky_);
    particles_->Draw(device, view);
    ui_->PaintWorldLabels(device, camera, size);
    batch_->Flush(w, h, true);
  }
  ui_->Paint(device, size);
  batch_->Flush(w, h);
  // Pruning waits for the last draw, since the mesh painter's items hold plain pointers into the
  // mesh cache.
  textures_->Prune();
  meshes_->Prune();

  if (captureNext_) {
    captureNext_ = false;
    captured_ = Screenshot{w, h, window_.ReadPixels()};
  }
  window_.Swap();
  lastFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace redline
