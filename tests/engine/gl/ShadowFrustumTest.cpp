/*
 * Checks how a shadow map's light-space box is fitted to a camera view, using matrices alone and
 * no window. Fit takes a view, a light direction, optional caster bounds and a map size, and the
 * tests carry world points through the resulting matrix, where -1 to 1 on each axis is inside. One
 * test asks that the box covers enough, the other that it stays steady while the camera moves.
 */
#include "render/gl/ShadowFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace redline {
namespace {

Vector3 Clip(const Matrix4x4& m, const Vector3& p) { return m.MultiplyPoint(p); }

// The margin lets points that fall exactly on the box's faces pass despite float rounding.
bool Inside(const Vector3& c, float margin = 1e-4f) {
  return std::abs(c.x) <= 1 + margin && std::abs(c.y) <= 1 + margin && std::abs(c.z) <= 1 + margin;
}

ShadowFrustum::View ViewFrom(Vector3 position, Vector3 euler) {
  ShadowFrustum::View v;
  v.position = position;
  v.rotation = Quaternion::Euler(euler);
  v.fieldOfView = 60.0f;
  v.aspect = 16.0f / 9.0f;
  v.nearClip = 0.3f;
  v.distance = 60.0f;
  return v;
}

TEST(ShadowFrustumTest, TheShadowedViewAndTheCastersTowardsTheLightFitInTheBox) {
  struct Case {
    Vector3 position, euler, light;
  };
  const Case cases[] = {
      {{0, 5, -10}, {20, 0, 0}, Quaternion::Euler({50, -30, 0}) * Vector3::Forward()},
      {{30, 2, 7}, {-10, 135, 0}, Quaternion::Euler({80, 10, 0}) * Vector3::Forward()},
      {{0, 40, 0}, {90, 0, 0}, Vector3::Down()},  // light along the world's up axis
  };
  for (const Case& c : cases) {
    const ShadowFrustum::View v = ViewFrom(c.position, c.euler);
    // A tower far up towards the light still throws its shadow into the view.
    const Vector3 towerTop = v.position + v.rotation * Vector3::Forward() * 20.0f - c.light * 150.0f;
    // A box of 2 metres around the tower's top, 150 metres from the view towards the light, so the
    // fit has to stretch for it.
    const ShadowFrustum::Bounds casters{towerTop - Vector3::One(), towerTop + Vector3::One()};
    const auto fit = ShadowFrustum::Fit(v, c.light, casters, 2048);
    const Vector3 forward = v.rotation * Vector3::Forward(), right = v.rotation * Vector3::Right(),
                  up = v.rotation * Vector3::Up();
    // Half of the 60 degree field of view set in ViewFrom. At the far distance of 60 the corners
    // lie about 34.6 up and 61.6 sideways from the axis.
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    for (float d : {v.nearClip, v.distance})
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          const Vector3 corner = v.position + forward * d + right * (sx * d * tanHalf * v.aspect) + up * (sy * d * tanHalf);
          EXPECT_TRUE(Inside(Clip(fit.lightViewProjection, corner))) << "view corner at " << d;
        }
    const Vector3 top = Clip(fit.lightViewProjection, towerTop);
    // Only the side towards the light is checked, since smaller z means nearer the light.
    EXPECT_GE(top.z, -1.0f) << "caster cut off towards the light";
    // Nearer the light is nearer in the map.
    const Vector3 a = Clip(fit.lightViewProjection, v.position + forward * 10.0f);
    const Vector3 b = Clip(fit.lightViewProjection, v.position + forward * 10.0f - c.light * 5.0f);
    EXPECT_LT(b.z, a.z);
    EXPECT_GT(fit.texelSize, 0.0f);
  }
}

TEST(ShadowFrustumTest, MovingOrTurningTheCameraKeepsTheBoxSizeAndShiftsTheMapByWholeTexels) {
  const Vector3 light = Quaternion::Euler({50, -30, 0}) * Vector3::Forward();
  const int size = 1024;
  const auto first = ShadowFrustum::Fit(ViewFrom({0, 5, -10}, {20, 0, 0}), light, std::nullopt, size);
  // A small move that matches no neat step, plus a 37 degree turn, so steadiness cannot come from
  // the camera's choice of position.
  const auto moved = ShadowFrustum::Fit(ViewFrom({0.013f, 5.002f, -9.97f}, {20, 37, 0}), light, std::nullopt, size);
  EXPECT_FLOAT_EQ(first.texelSize, moved.texelSize) << "the box does not breathe as the camera turns";
  // A fixed world point lands at the same place within its texel: the edges do not crawl.
  for (const Vector3 p : {Vector3(3, 0, 4), Vector3(-7, 1, 12)}) {
    const Vector3 a = Clip(first.lightViewProjection, p), b = Clip(moved.lightViewProjection, p);
    // Clip space is 2 wide over the whole map, so half the size turns a difference into texels. At
    // 1024, a difference of 0.01 would be 5.12 texels and fail.
    for (float shift : {(a.x - b.x) * size * 0.5f, (a.y - b.y) * size * 0.5f})
      EXPECT_NEAR(shift, std::round(shift), 2e-2f);
  }
}

}  // namespace
}  // namespace redline
