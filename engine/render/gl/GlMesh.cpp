/*
 * Copies a mesh into GPU buffers once and draws from that copy, so later changes to the mesh do
 * not show. The constructor records layout and index buffer in the vertex array, which is all that
 * Draw has to bind.
 */
#include "render/gl/GlMesh.h"

#include <vector>

namespace redline {

GlMesh::GlMesh(const GlApi& gl, const Mesh& mesh)
    : gl_(gl), indexCount_(static_cast<GLsizei>(mesh.Indices().size())) {
  std::vector<float> interleaved;
  interleaved.reserve(mesh.Vertices().size() * 6);
  for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
    // Normals are read with the vertex index, so the mesh must have one for every vertex.
    const Vector3 p = mesh.Vertices()[i], n = mesh.Normals()[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.GenBuffers(1, &ebo_);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it has to be made while vao_ is bound.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                mesh.Indices().data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(6 * sizeof(float));
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl.EnableVertexAttribArray(1);
  // Three floats in: the normal starts at byte 12 of each 24-byte vertex.
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl.BindVertexArray(0);
}

GlMesh::~GlMesh() {
  gl_.DeleteBuffers(1, &ebo_);
  gl_.DeleteBuffers(1, &vbo_);
  gl_.DeleteVertexArrays(1, &vao_);
}

void GlMesh::Draw() const {
  if (indexCount_ == 0) return;
  gl_.BindVertexArray(vao_);
  // With an index buffer bound, the null pointer means offset 0 in it.
  gl_.DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace redline
