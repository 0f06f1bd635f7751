#pragma once

#include "render/Mesh.h"
#include "render/gl/GlApi.h"

namespace redline {

// A mesh uploaded to the GPU: positions and normals interleaved (attributes 0 and 1) and its
// indices, in one vertex array. Deleted with this object.
class GlMesh {
 public:
  GlMesh(const GlApi& gl, const Mesh& mesh);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Draws every triangle with whatever program and state are current.
  void Draw() const;
  GLsizei IndexCount() const { return indexCount_; }

 private:
  const GlApi& gl_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ebo_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace redline
