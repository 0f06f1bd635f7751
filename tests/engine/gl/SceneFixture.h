/*
 * Builds small lit scenes on the fixture's device and reads their rendered pixels back by world
 * position. The builders create objects while the device is current and return the new component,
 * so a test can go on changing it between frames. At projects a point through the main camera and
 * samples a screenshot there, so MainCamera must have been called first, and the camera must not
 * move between the shot and the reading.
 */
#pragma once

#include "WindowFixture.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/MeshRenderer.h"
#include "render/PrimitiveMesh.h"
#include "render/QualitySettings.h"

namespace redline::testing {

// A window with a small 3D scene kit: a grey ground, boxes, a main camera and a sun.
struct SceneFixture : WindowFixture {
  MeshRenderer& Shape(const std::string& name, PrimitiveShape shape, Vector3 position, Vector3 scale, Color color) {
    // The spelled-out return type keeps this a reference to the live component; a deduced one
    // would drop the reference and return by value.
    return h.With(d, [&]() -> MeshRenderer& {
      SceneObject& o = Objects::Create(name);
      o.GetTransform().SetPosition(position);
      o.GetTransform().SetLocalScale(scale);
      auto& r = o.AddComponent<MeshRenderer>();
      r.mesh = PrimitiveMesh::Get(shape);
      r.SetColor(color);
      return r;
    });
  }
  MeshRenderer& Box(const std::string& name, Vector3 position, Vector3 scale, Color color) {
    return Shape(name, PrimitiveShape::Box, position, scale, color);
  }
  // 40 x 40 metres at y = 0.
  MeshRenderer& Ground(Color color = Color(0.6f, 0.6f, 0.6f, 1.0f)) {
    // A scale of 4 giving 40 metres means the plane mesh is 10 units on a side.
    return Shape("Ground", PrimitiveShape::Plane, {0, 0, 0}, {4, 1, 4}, color);
  }
  Camera& MainCamera(Vector3 position, Vector3 euler) {
    return h.With(d, [&]() -> Camera& {
      SceneObject& o = Objects::Create("Camera");
      o.SetTag(Camera::kMainCameraTag);
      o.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(euler));
      return o.AddComponent<Camera>();
    });
  }
  DirectionalLight& Sun(Vector3 euler, Color color = Color::White(), float intensity = 1.0f) {
    return h.With(d, [&]() -> DirectionalLight& {
      SceneObject& o = Objects::Create("Sun");
      o.GetTransform().SetRotation(Quaternion::Euler(euler));
      auto& l = o.AddComponent<DirectionalLight>();
      l.color = color;
      l.intensity = intensity;
      return l;
    });
  }
  void SetShadows(ShadowQuality q) { h.With(d, [&] { QualitySettings::Current().SetShadows(q); }); }

  // Where a world point lands in the window, in whole pixels from the bottom left.
  std::pair<int, int> PixelOf(Vector3 world) {
    return h.With(d, [&] {
      const Vector3 p = Camera::Main()->WorldToScreenPoint(world, {float(kWidth), float(kHeight)});
      // The cast cuts off the fraction, so 320.9 reads pixel 320. Nothing clamps points outside
      // the window.
      return std::pair<int, int>(static_cast<int>(p.x), static_cast<int>(p.y));
    });
  }
  Color At(const Screenshot& shot, Vector3 world) {
    const auto [x, y] = PixelOf(world);
    return shot.At(x, y);
  }
  // The weights add up to 1, so a grey of 0.6 has a brightness of 0.6.
  static float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
};

}  // namespace redline::testing
