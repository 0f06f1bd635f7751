#pragma once

#include "render/gl/ShaderProgram.h"

namespace redline {

// Draws ColourVertexArray vertices placed in world metres: a texel of uTexture (unit 0) times
// the vertex colour, unlit, through uViewProjection. Particles and screens.
class TexturedWorldShader : public ShaderProgram {
 public:
  explicit TexturedWorldShader(const GlApi& gl);
};

}  // namespace redline
