/*
 * Draws the scene's meshes in up to two passes, first depth from the sun into a shadow map, then
 * colour with that map applied. Collect rebuilds items_ and bounds_ each frame; the bounds of the
 * casters shape the light's frustum, and both passes walk the same items. The sorted order lets
 * Draw switch from opaque to translucent state just once, with the screens' pictures drawn at that
 * point. Draw sets the GL state it needs at the start and puts culling, winding, blending and
 * depth writes back at the end.
 */
#include "render/gl/MeshPainter.h"

#include <algorithm>

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/MeshRenderer.h"
#include "render/ScreenPictures.h"

namespace redline {

namespace {
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  gl_Position = uViewProjection * world;
})";

// The lookup moves further out at grazing angles, where self-shadowing is worst: half of
// uNormalOffset when the surface faces the light, nearly 1.5 times it edge-on. Points beyond the
// light's far plane count as lit. Surfaces turned away skip the lookup, since their facing of 0
// cancels the light anyway.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform int uShadowMode;  // 0 none, 1 hard, 2 soft
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;         // one shadow-map texel in the map's uv
uniform float uNormalOffset;  // world metres the lookup moves out along the normal
out vec4 fragColor;

float Lit(vec3 n, float facing) {
  if (uShadowMode == 0) return 1.0;
  // Moving the lookup off the surface keeps it from shadowing itself (acne).
  vec3 p = vWorld + n * uNormalOffset * (1.5 - facing);
  vec4 ls = uLightViewProjection * vec4(p, 1.0);
  vec3 c = ls.xyz * 0.5 + 0.5;
  if (c.z >= 1.0) return 1.0;
  c.z -= 0.0008;
  if (uShadowMode == 1) return texture(uShadowMap, c);
  // Nine linear taps, each a 2 x 2 comparison blend: an edge some four texels wide.
  float sum = 0.0;
  for (float y = -1.0; y <= 1.0; y += 1.0)
    for (float x = -1.0; x <= 1.0; x += 1.0) sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uTexel, c.z));
  return sum / 9.0;
}

void main() {
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, uToLight), 0.0);
  float lit = facing > 0.0 ? Lit(n, facing) : 1.0;
  vec3 ambient = vec3(0.22) + uSky * (0.10 + 0.08 * n.y);
  fragColor = vec4(uColor.rgb * (ambient + uLightColor * facing * lit), uColor.a);
})";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); })";

// Empty, because depth is written without any fragment output.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Object to world, parents included (non-uniform scales of parents shear their children).
Matrix4x4 WorldMatrix(const Transform& t) {
  // Each parent multiplies from the left, so it applies after its child: a child at x = 1 under a
  // parent at x = 5 with scale 2 lands at 7.
  Matrix4x4 m = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  for (const Transform* p = t.Parent(); p; p = p->Parent())
    m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
  return m;
}
}  // namespace

MeshPainter::MeshPainter(const GlApi& gl, GlMeshCache& meshes)
    : gl_(gl), meshes_(meshes), lit_(gl, kLitVertex, kLitFragment), depth_(gl, kDepthVertex, kDepthFragment), screens_(gl) {}

// Items with alpha 0 or less are dropped before they can draw or cast, but their picture has been
// handed to screens_ by then, so a screen may have an invisible material.
void MeshPainter::Collect(Device& device, const CameraView& camera) {
  items_.clear();
  bounds_.clear();
  const ScreenPictures& pictures = device.Slot<ScreenPictures>();
  for (MeshRenderer* r : device.GetWorld().FindComponents<MeshRenderer>()) {
    if (!r->Enabled() || !r->mesh || r->mesh->Indices().empty()) continue;
    const Matrix4x4 model = WorldMatrix(r->GetTransform());
    if (!pictures.Empty())
      if (const Texture* picture = pictures.Find(r->Object()))
        screens_.Add(r, *picture, model, r->mesh->BoundsMin(), r->mesh->BoundsMax());
    const Color color = r->DrawnMaterial().color;
    if (color.a <= 0.0f) continue;
    // Measured to the middle of the box, as an object's origin may lie far from its geometry.
    const Vector3 centre = model.MultiplyPoint3x4((r->mesh->BoundsMin() + r->mesh->BoundsMax()) * 0.5f);
    items_.push_back({&meshes_.Get(r->mesh), model, color, r->castShadows, r->receiveShadows,
                      Vector3::Distance(centre, camera.position)});
    if (!r->castShadows) continue;
    const Vector3 lo = r->mesh->BoundsMin(), hi = r->mesh->BoundsMax();
    Vector3 wmin = model.MultiplyPoint3x4(lo), wmax = wmin;
    // Each bit of i picks hi or lo for one axis: i = 5 is hi.x, lo.y, hi.z. All eight corners are
    // needed because a rotation can make any of them the outermost; corner 0 is the starting
    // value.
    for (int i = 1; i < 8; ++i) {
      const Vector3 p = model.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
      wmin = {std::min(wmin.x, p.x), std::min(wmin.y, p.y), std::min(wmin.z, p.z)};
      wmax = {std::max(wmax.x, p.x), std::max(wmax.y, p.y), std::max(wmax.z, p.z)};
    }
    bounds_.emplace_back(wmin, wmax);
  }
  // Opaque first (in any order: the depth test sorts them), translucent far to near.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // An opaque item and translucent ones at distances 3 and 9 come out as opaque, 9, 3. Draw
    // relies on no opaque item following a translucent one.
    const bool ta = a.color.a < 1.0f, tb = b.color.a < 1.0f;
    if (ta != tb) return !ta;
    return ta && a.distance > b.distance;
  });
}

// Starting from the first caster's box avoids a made-up initial extent, but needs the check for an
// empty list.
std::optional<ShadowFrustum::Bounds> MeshPainter::CasterBounds() const {
  if (bounds_.empty()) return std::nullopt;
  ShadowFrustum::Bounds b{bounds_[0].first, bounds_[0].second};
  for (const auto& [lo, hi] : bounds_) {
    b.min = {std::min(b.min.x, lo.x), std::min(b.min.y, lo.y), std::min(b.min.z, lo.z)};
    b.max = {std::max(b.max.x, hi.x), std::max(b.max.y, hi.y), std::max(b.max.z, hi.z)};
  }
  return b;
}

void MeshPainter::DrawShadowMap(const Matrix4x4& lightViewProjection) {
  if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>(gl_, kShadowMapSize);
  shadowMap_->BeginDrawing();
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  // Both sides: planes and open meshes cast too.
  gl_.Disable(GL_CULL_FACE);
  // Pushes the stored depths away from the light so that surfaces do not shadow themselves. It is
  // switched off again below, or it would shift the lit pass as well.
  gl_.Enable(GL_POLYGON_OFFSET_FILL);
  gl_.PolygonOffset(1.5f, 2.0f);
  depth_.Use();
  depth_.Set("uLightViewProjection", lightViewProjection);
  for (const Item& item : items_) {
    // Alpha is not looked at: a translucent caster throws a full shadow.
    if (!item.casts) continue;
    depth_.Set("uModel", item.model);
    item.mesh->Draw();
    ++stats_.shadowCasters;
  }
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  shadowMap_->EndDrawing();
}

void MeshPainter::Draw(Device& device, const CameraView& camera, int width, int height, const Color& sky) {
  stats_ = {};
  Collect(device, camera);
  const DirectionalLight* sun = DirectionalLight::Sun();  // the renderer holds the device's scope
  const ShadowQuality quality = device.Slot<QualitySettings>().Shadows();
  // Without casters there is nothing to fit or render, so the whole pass is skipped.
  const bool shadows = sun && sun->castShadows && quality != ShadowQuality::Off && !bounds_.empty();

  Matrix4x4 lightViewProjection = Matrix4x4::Identity();
  float texel = 0.0f;
  if (shadows) {
    // Cutting the view off at kShadowDistance spends the map's fixed number of texels on what is
    // near.
    const ShadowFrustum::View v{camera.position, camera.rotation,  camera.fieldOfView,
                                camera.aspect,   camera.nearClip, std::min(camera.farClip, kShadowDistance)};
    const auto fitted = ShadowFrustum::Fit(v, sun->Direction(), CasterBounds(), kShadowMapSize);
    lightViewProjection = fitted.lightViewProjection;
    texel = fitted.texelSize;
    DrawShadowMap(lightViewProjection);
    stats_.shadows = quality;
  }

  // The shadow pass draws into another target with its own viewport, so both are set again here.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, width, height);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  lit_.Use();
  lit_.Set("uViewProjection", camera.viewProjection);
  const Color light = sun ? sun->color * sun->intensity : Color(0, 0, 0, 1);
  lit_.Set("uLightColor", Vector3(light.r, light.g, light.b));
  // Without a sun the light colour is black and only the ambient term shows; any unit vector will
  // do.
  lit_.Set("uToLight", sun ? -sun->Direction().Normalized() : Vector3::Up());
  lit_.Set("uSky", Vector3(sky.r, sky.g, sky.b));
  lit_.Set("uLightViewProjection", lightViewProjection);
  lit_.Set("uShadowMap", 1);
  lit_.Set("uTexel", 1.0f / static_cast<float>(kShadowMapSize));
  // In world units, unlike uTexel: a texel of 0.02 gives 0.03, which the shader scales to between
  // 0.015 and 0.045.
  lit_.Set("uNormalOffset", texel * 1.5f);
  if (shadowMap_) shadowMap_->Bind(1, quality == ShadowQuality::All);
  const int mode = !shadows ? 0 : quality == ShadowQuality::HardOnly ? 1 : 2;
  bool blending = false;
  for (const Item& item : items_) {
    // Runs at the first translucent item. Screens go in while depth writes are still on; after
    // that, translucent surfaces are tested against depth but leave none, so they do not hide each
    // other.
    if (item.color.a < 1.0f && !blending) {
      DrawScreens(camera);
      gl_.Enable(GL_BLEND);
      // Alpha has its own factors so the target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
      // where the colour factors would give 0.75.
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl_.DepthMask(GL_FALSE);
      blending = true;
    }
    // Our front faces wind clockwise on screen; a mirroring scale turns them over.
    const bool mirrored = item.model.Determinant() < 0.0f;
    gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
    lit_.Set("uModel", item.model);
    // Keeps normals perpendicular under uneven scale: stretching x by 2 halves the normal's x.
    lit_.Set("uNormalMatrix", item.model.Inverse().Transpose());
    lit_.Set("uColor", item.color);
    lit_.Set("uShadowMode", item.receives ? mode : 0);
    item.mesh->Draw();
    ++stats_.drawn;
  }
  // With no translucent item the loop never reached the screens, so they are drawn here; either
  // way it happens once a frame.
  if (!blending) DrawScreens(camera);
  gl_.BindVertexArray(0);
  gl_.FrontFace(GL_CCW);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_TRUE);
  if (blending) gl_.Disable(GL_BLEND);
}

// Needs no care for winding, as Draw sets the front face for each item.
void MeshPainter::DrawScreens(const CameraView& camera) {
  screens_.Draw(camera.viewProjection);
  stats_.screens = screens_.LastCount();
  // Back to the lit pass's state for the translucent materials.
  lit_.Use();
  gl_.Enable(GL_CULL_FACE);
  gl_.DepthFunc(GL_LESS);
}

}  // namespace redline
