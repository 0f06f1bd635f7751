#pragma once

#include "physics/Collider.h"

namespace redline {

// A box of the given size (object space, scale applies), centred on center.
class BoxCollider : public Collider {
  REDLINE_COMPONENT(BoxCollider)
 public:
  static void Describe(TypeBuilder<BoxCollider>& t) {
    DescribeCommon(t);
    t.Field("size", &BoxCollider::size);
  }

  Vector3 size = Vector3::One();

  bool ContainsPoint(const Vector3& world) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const override;
};

}  // namespace redline
