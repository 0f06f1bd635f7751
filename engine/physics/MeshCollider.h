#pragma once

#include <vector>

#include "physics/Collider.h"

namespace redline {

// A triangle mesh (object space, scale applies). Without a body it is exact; under a
// dynamic body it collides as the convex hull of its vertices.
class MeshCollider : public Collider {
  REDLINE_COMPONENT(MeshCollider)
 public:
  static void Describe(TypeBuilder<MeshCollider>& t) {
    DescribeCommon(t);
    t.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
  }

  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices a triangle

  // A mesh has no inside that rays could start in.
  bool ContainsPoint(const Vector3&) const override { return false; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const override;
};

}  // namespace redline
