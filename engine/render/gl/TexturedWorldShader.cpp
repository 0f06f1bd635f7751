/*
 * Supplies a fixed pair of GLSL 3.30 stages to ShaderProgram: positions go through a single matrix
 * with no per-object transform, and the interpolated vertex colour, alpha included, multiplies the
 * sampled texel.
 */
#include "render/gl/TexturedWorldShader.h"

namespace redline {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); })";
}  // namespace

TexturedWorldShader::TexturedWorldShader(const GlApi& gl) : ShaderProgram(gl, kVertex, kFragment) {}

}  // namespace redline
