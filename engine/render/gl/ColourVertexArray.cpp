/*
 * Records the vertex layout once in a vertex array, then refills the same buffer on each upload.
 * The GL table is kept by reference for the destructor, so it must outlive this object.
 */
#include "render/gl/ColourVertexArray.h"

#include <cstddef>

namespace redline {

ColourVertexArray::ColourVertexArray(const GlApi& gl) : gl_(gl) {
  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl.EnableVertexAttribArray(0);
  // The last argument is a byte offset into the bound buffer: x at 0, u at 12 and r at 20 of a
  // 36-byte vertex.
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  gl.BindVertexArray(0);
}

ColourVertexArray::~ColourVertexArray() {
  gl_.DeleteBuffers(1, &vbo_);
  gl_.DeleteVertexArrays(1, &vao_);
}

void ColourVertexArray::BindAndUpload(const std::vector<Vertex>& vertices) const {
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replaces the buffer's whole store, so the vertex count may differ from call to call.
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
}

void ColourVertexArray::Unbind() const { gl_.BindVertexArray(0); }

}  // namespace redline
