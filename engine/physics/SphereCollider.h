#pragma once

#include "physics/Collider.h"

namespace redline {

// A sphere; the largest scale axis scales the radius.
class SphereCollider : public Collider {
  REDLINE_COMPONENT(SphereCollider)
 public:
  static void Describe(TypeBuilder<SphereCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &SphereCollider::radius);
  }

  float radius = 0.5f;

  float WorldRadius() const;
  bool ContainsPoint(const Vector3& world) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const override;
};

}  // namespace redline
