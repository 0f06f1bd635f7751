#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "render/Mesh.h"

namespace redline {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

// The built-in shapes, centred on the origin: a unit box; a sphere of diameter 1; a cylinder
// and a capsule of radius 0.5 and height 2 along Y; a 10 x 10 plane in XZ facing +Y. Each is
// built once per process and shared (meshes are immutable).
class PrimitiveMesh {
 public:
  static std::shared_ptr<const Mesh> Get(PrimitiveShape shape);
  // "box", "sphere", "cylinder", "capsule", "plane"; none for anything else.
  static std::optional<PrimitiveShape> FromName(std::string_view name);

 private:
  static std::shared_ptr<const Mesh> Build(PrimitiveShape shape);
};

}  // namespace redline
