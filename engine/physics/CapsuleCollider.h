#pragma once

#include "physics/Collider.h"

namespace redline {

// A capsule along a local axis (0 = X, 1 = Y, 2 = Z); height includes both caps.
class CapsuleCollider : public Collider {
  REDLINE_COMPONENT(CapsuleCollider)
 public:
  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }

  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  bool ContainsPoint(const Vector3& world) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const override;

 private:
  // World radius and half the distance between the cap centres.
  void WorldSize(float& r, float& halfSegment) const;
};

}  // namespace redline
