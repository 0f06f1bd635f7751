#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/math/Vector3.h"

namespace redline {

class LoadContext;

// Triangle geometry in the object's local space, immutable once made and shared by every
// renderer that shows it. One normal per vertex; every three indices make a triangle, wound
// so that cross(b - a, c - a) points out of the surface. The window backend uploads the three
// arrays as they are.
class Mesh {
 public:
  // Throws PlatformError when the normals do not match the vertices, the index count is not
  // a multiple of three, or an index is out of range.
  Mesh(std::string name, std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<std::uint32_t> indices);

  const std::string& Name() const { return name_; }
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }

  // The axis-aligned box around the vertices (both zero for an empty mesh).
  Vector3 BoundsMin() const { return boundsMin_; }
  Vector3 BoundsMax() const { return boundsMax_; }

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<std::uint32_t> indices_;
  Vector3 boundsMin_;
  Vector3 boundsMax_;
};

// A mesh named in scene data: a primitive ("box", "sphere", "cylinder", "capsule", "plane")
// or the path of an OBJ file under assets/ ("models/Ramp.obj"), loaded once per device; null
// for none. An unknown name or a file that does not parse fails the load.
void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<const Mesh>& out, LoadContext& ctx);

}  // namespace redline
