/*
 * Converts OBJ text into one indexed mesh in three passes. The first gathers and checks the
 * triangle corners of all shapes, the second sums face normals for corners that have none, and the
 * third merges equal corners into vertices and writes the indices.
 */
#include "render/ObjMeshLoader.h"

#include <map>
#include <utility>

#include <tiny_obj_loader.h>

namespace redline {

std::shared_ptr<Mesh> ObjMeshLoader::Parse(const std::string& text, const std::string& name) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.vertex_color = false;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromString(text, "", config)) throw MeshLoadError("Cannot load mesh " + name + ": " + reader.Error());
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::size_t positionCount = attrib.vertices.size() / 3;
  const std::size_t normalCount = attrib.normals.size() / 3;
  auto position = [&](int i) { return Vector3(-attrib.vertices[3 * i], attrib.vertices[3 * i + 1], attrib.vertices[3 * i + 2]); };
  auto normal = [&](int i) { return Vector3(-attrib.normals[3 * i], attrib.normals[3 * i + 1], attrib.normals[3 * i + 2]); };

  // Corners as (position, normal) pairs, each triangle's order reversed for the mirror.
  std::vector<std::pair<int, int>> corners;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    const auto& idx = shape.mesh.indices;
    std::size_t at = 0;
    for (unsigned char n : shape.mesh.num_face_vertices) {
      if (n != 3 || at + 3 > idx.size()) throw MeshLoadError("Cannot load mesh " + name + ": a face could not be triangulated");
      for (int k : {0, 2, 1}) {
        const tinyobj::index_t& c = idx[at + static_cast<std::size_t>(k)];
        // A normal index of -1 means the corner has none, and adding one lets it through as 0.
        // With 4 normals, index 3 gives 4 and passes, while index 4 gives 5 and fails.
        if (c.vertex_index < 0 || static_cast<std::size_t>(c.vertex_index) >= positionCount ||
            static_cast<std::size_t>(c.normal_index + 1) > normalCount)
          throw MeshLoadError("Cannot load mesh " + name + ": a face refers to a missing vertex or normal");
        corners.emplace_back(c.vertex_index, c.normal_index);
      }
      at += 3;
    }
  }
  if (corners.empty()) throw MeshLoadError("Cannot load mesh " + name + ": no faces");

  // Corners without a normal share the area-weighted face normals around their position.
  std::vector<Vector3> smooth(positionCount);
  for (std::size_t t = 0; t < corners.size(); t += 3) {
    const Vector3 a = position(corners[t].first), b = position(corners[t + 1].first), c = position(corners[t + 2].first);
    // Left unnormalised on purpose: its length is twice the triangle's area, which is what weights
    // the sum.
    const Vector3 faceNormal = Vector3::Cross(b - a, c - a);
    for (std::size_t k = 0; k < 3; ++k)
      if (corners[t + k].second < 0) smooth[static_cast<std::size_t>(corners[t + k].first)] += faceNormal;
  }

  std::vector<Vector3> vertices, normals;
  std::vector<std::uint32_t> indices;
  std::map<std::pair<int, int>, std::uint32_t> seen;
  for (const auto& corner : corners) {
    // The candidate index is the current vertex count, the slot a new vertex is about to take. Two
    // triangles sharing an edge with equal normals give 6 corners but 4 vertices; a position used
    // with two normals stays two vertices.
    auto [it, added] = seen.try_emplace(corner, static_cast<std::uint32_t>(vertices.size()));
    if (added) {
      vertices.push_back(position(corner.first));
      const Vector3 n = corner.second >= 0 ? normal(corner.second) : smooth[static_cast<std::size_t>(corner.first)];
      // A sum can be zero, for instance when opposite faces cancel out, and has no direction to
      // normalise.
      normals.push_back(n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up());
    }
    indices.push_back(it->second);
  }
  return std::make_shared<Mesh>(name, std::move(vertices), std::move(normals), std::move(indices));
}

}  // namespace redline
