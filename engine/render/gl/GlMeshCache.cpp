#include "render/gl/GlMeshCache.h"

namespace redline {

const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  // A new mesh may reuse a freed one's address: the weak handle tells them apart.
  if (it != meshes_.end() && it->second.source.lock() != mesh) {
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), Entry{mesh, std::make_unique<GlMesh>(gl_, *mesh)}).first;
  return *it->second.mesh;
}

void GlMeshCache::Prune() {
  std::erase_if(meshes_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace redline
