/*
 * Turns live particles into camera-facing textured triangles and blends them over whatever the
 * bound framebuffer already holds. Each Draw collects visible sprites, sorts them by depth,
 * expands them into one vertex list and issues a single draw call. The sprite and vertex vectors
 * are members, so their storage is reused between frames. Blending without depth writes relies on
 * the far-to-near sort, and on the scene's depth being there already.
 */
#include "render/gl/ParticlePainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/Device.h"
#include "render/ParticleSystem.h"

namespace redline {

namespace {
// A disc, opaque in the middle and fading over its outer third.
constexpr int kDot = 32;
std::vector<std::uint8_t> DotCoverage() {
  std::vector<std::uint8_t> px(kDot * kDot);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Full coverage up to two thirds of the radius, then a linear fall to zero at the rim: r =
      // 0.8 gives 0.6, stored as 153. The clamp also zeroes the texture's corners, where r exceeds
      // 1.
      const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
      px[static_cast<std::size_t>(y * kDot + x)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  return px;
}
}  // namespace

ParticlePainter::ParticlePainter(const GlApi& gl)
    : gl_(gl),
      shader_(gl),
      dot_(gl, kDot, kDot, GlTexture::Format::Coverage, DotCoverage().data()),
      array_(gl) {}

ParticlePainter::~ParticlePainter() = default;

void ParticlePainter::Draw(Device& device, const CameraView& camera) {
  sprites_.clear();
  for (const ParticleSystem* system : device.GetWorld().FindComponents<ParticleSystem>()) {
    if (!system->Enabled() || system->startSize <= 0.0f) continue;
    for (const Particle& p : system->Particles()) {
      // Depth along the view direction rather than straight-line distance, so it compares directly
      // with the clip planes and also serves as the sort key.
      const float d = Vector3::Dot(p.position - camera.position, camera.forward);
      if (d <= camera.nearClip || d >= camera.farClip) continue;
      // A lifetime of zero or less counts as fully spent, which avoids the division and drops the
      // particle at the alpha test.
      const float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
      Color c = system->startColor;
      // With lifetime 3 and age 2.5, a sixth of the life is left, so the alpha is halved.
      c.a *= std::clamp(left * 3.0f, 0.0f, 1.0f);
      if (c.a <= 0.0f) continue;
      sprites_.push_back({p.position, system->startSize, c, d});
    }
  }
  lastCount_ = static_cast<int>(sprites_.size());
  if (sprites_.empty()) return;
  // Stable, so particles at equal depth keep their collected order.
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });

  vertices_.clear();
  vertices_.reserve(sprites_.size() * 6);
  for (const Sprite& s : sprites_) {
    const Vector3 rx = camera.right * (s.size * 0.5f), uy = camera.up * (s.size * 0.5f);
    const Vector3 corners[4] = {s.position - rx - uy, s.position - rx + uy, s.position + rx + uy, s.position + rx - uy};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i : {0, 1, 2, 0, 2, 3})
      vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], s.color.r, s.color.g, s.color.b,
                           s.color.a});
  }
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  // Alpha takes GL_ONE for its source so coverage accumulates: 0.5 over an opaque pixel stays 1,
  // where GL_SRC_ALPHA would leave 0.75.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  shader_.Set("uViewProjection", camera.viewProjection);
  shader_.Set("uTexture", 0);
  dot_.Bind(0);
  array_.BindAndUpload(vertices_);
  gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  array_.Unbind();
  gl_.Disable(GL_BLEND);
  // The depth mask also governs depth clears, so leaving it off would keep the next clear from
  // working.
  gl_.DepthMask(GL_TRUE);
}

}  // namespace redline
