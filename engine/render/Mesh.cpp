/*
 * Checks and bounds triangle geometry when a mesh is made, and resolves mesh names in scene data.
 * A name is tried as a primitive first, then as an OBJ path, which goes through the current
 * device's cache before the file is read and parsed.
 */
#include "render/Mesh.h"

#include <map>

#include "core/AssetRefs.h"
#include "core/Device.h"
#include "core/Errors.h"
#include "render/ObjMeshLoader.h"
#include "render/PrimitiveMesh.h"

namespace redline {

Mesh::Mesh(std::string name, std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), normals_(std::move(normals)), indices_(std::move(indices)) {
  // The checks read the members because the parameters have already been moved from.
  if (normals_.size() != vertices_.size()) throw PlatformError("mesh " + name_ + ": one normal per vertex is needed");
  if (indices_.size() % 3 != 0) throw PlatformError("mesh " + name_ + ": the index count is not a multiple of three");
  for (std::uint32_t i : indices_)
    if (i >= vertices_.size()) throw PlatformError("mesh " + name_ + ": index " + std::to_string(i) + " out of range");
  if (!vertices_.empty()) {
    // Starting from a real vertex keeps the origin out of the box: x values of 2 and 5 give 2 to
    // 5, not 0 to 5.
    boundsMin_ = boundsMax_ = vertices_.front();
    for (const Vector3& v : vertices_) {
      boundsMin_ = Vector3::Min(boundsMin_, v);
      boundsMax_ = Vector3::Max(boundsMax_, v);
    }
  }
}

namespace {
// OBJ meshes parsed from a device's assets, so every renderer naming one file shares it.
struct MeshAssetCache {
  std::map<std::string, std::shared_ptr<const Mesh>> meshes;
};
}  // namespace

void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<const Mesh>& out, LoadContext& ctx) {
  out.reset();
  if (value.is_null()) return;
  std::string name;
  ReadJsonValue(value, name, ctx);
  if (const auto shape = PrimitiveMesh::FromName(name)) {
    out = PrimitiveMesh::Get(*shape);
    return;
  }
  if (!name.ends_with(".obj")) ctx.Fail("unknown mesh '" + name + "' (a primitive name or an .obj file)");
  Device* device = Device::CurrentOrNull();
  // Without a current device there is no cache, so each call reads and parses the file again.
  if (device) {
    auto& cache = device->Slot<MeshAssetCache>().meshes;
    if (auto it = cache.find(name); it != cache.end()) {
      out = it->second;
      return;
    }
  }
  const auto text = ctx.Assets().ReadText(name);
  if (!text) ctx.Fail("no mesh file '" + name + "'");
  try {
    out = ObjMeshLoader::Parse(*text, name);
  } catch (const MeshLoadError& e) {
    ctx.Fail(e.what());
  }
  if (device) device->Slot<MeshAssetCache>().meshes[name] = out;
}

}  // namespace redline
