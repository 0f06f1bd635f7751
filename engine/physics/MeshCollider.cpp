/*
 * Builds a hull, an exact triangle mesh or an empty shape from the vertex and index lists,
 * depending on what they hold and on whether a body will move the collider.
 */
#include "physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "core/Transform.h"
#include "physics/BulletConvert.h"

namespace redline {
namespace {
// The triangle data must outlive the shape that points into it.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>();
};
// Bases are built in order and destroyed in reverse, so MeshHolder must come first to hold the
// triangles before and after the shape uses them.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(MeshHolder::mesh.get(), true) {}
};
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(bool partOfBody) const {
  const Vector3 scale = GetTransform().LossyScale();
  // Vertices are taken relative to center because the shape's pose already sits there.
  auto point = [&](const Vector3& v) { return bullet::ToBt(Vector3::Scale(v - center, scale)); };
  if (vertices.empty()) return std::make_unique<btEmptyShape>();
  if (partOfBody || triangles.size() < 3) {
    auto hull = std::make_unique<btConvexHullShape>();
    // false puts off the bounds update, which then runs once after the last point.
    for (const Vector3& v : vertices) hull->addPoint(point(v), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(vertices.size());
  // An incomplete last triangle is dropped: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    mesh->addTriangle(point(vertices[a]), point(vertices[b]), point(vertices[c]));
  }
  if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace redline
