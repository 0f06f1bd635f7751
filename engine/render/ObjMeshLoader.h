#pragma once

#include <memory>
#include <string>

#include "core/Errors.h"
#include "render/Mesh.h"

namespace redline {

// An OBJ file that does not give us a mesh.
class MeshLoadError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Reads Wavefront OBJ text (through tinyobjloader): positions, normals and faces of every
// group into one mesh; polygons are triangulated as fans, materials and texture coordinates
// ignored. OBJ is right-handed, we are not: x is mirrored and the winding reversed so the
// mesh looks as it did in the modelling tool. Corners without a normal get the average of
// the faces around their position.
class ObjMeshLoader {
 public:
  // Throws MeshLoadError for text that does not parse or holds no faces.
  static std::shared_ptr<Mesh> Parse(const std::string& text, const std::string& name);
};

}  // namespace redline
