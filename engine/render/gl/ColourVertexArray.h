#pragma once

#include <vector>

#include "render/gl/GlApi.h"

namespace redline {

// A stream of vertices with a position, a texture coordinate and a colour: the layout the UI
// and particle shaders read (attributes 0, 1 and 2).
class ColourVertexArray {
 public:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };

  explicit ColourVertexArray(const GlApi& gl);
  ~ColourVertexArray();
  ColourVertexArray(const ColourVertexArray&) = delete;
  ColourVertexArray& operator=(const ColourVertexArray&) = delete;

  // Binds the array and streams the vertices into it; draw, then Unbind.
  void BindAndUpload(const std::vector<Vertex>& vertices) const;
  void Unbind() const;

 private:
  const GlApi& gl_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
};

}  // namespace redline
