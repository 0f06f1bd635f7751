#pragma once

#include <map>
#include <memory>

#include "render/Mesh.h"
#include "render/gl/GlMesh.h"

namespace redline {

// GPU copies of meshes, made on first draw and held weakly: a copy goes once its mesh does
// (an OBJ of an unloaded scene), while primitives, shared for the whole process, stay.
class GlMeshCache {
 public:
  explicit GlMeshCache(const GlApi& gl) : gl_(gl) {}

  const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  // Forgets copies whose meshes are gone; called once a frame.
  void Prune();
  std::size_t Size() const { return meshes_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    std::unique_ptr<GlMesh> mesh;
  };
  const GlApi& gl_;
  std::map<const Mesh*, Entry> meshes_;
};

}  // namespace redline
