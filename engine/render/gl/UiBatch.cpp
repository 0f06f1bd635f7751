/*
 * Quads become two triangles each in one vertex list, beside a list of runs that record which
 * stretch of vertices uses which texture. Quad only appends; Flush uploads the list once, draws
 * the runs in order and resets the batch for the next round.
 */
#include "render/gl/UiBatch.h"

#include <cstddef>

namespace redline {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // x, y in pixels; z already in device depth
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition.xy, 0.0, 1.0);
  gl_Position.z = aPosition.z;
})";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); })";
}  // namespace

UiBatch::UiBatch(const GlApi& gl) : gl_(gl), shader_(gl, kVertex, kFragment), array_(gl) {}

UiBatch::~UiBatch() = default;

void UiBatch::Quad(const GlTexture& texture, const std::array<Vector2, 4>& c, const std::array<Vector2, 4>& uv,
                   const Color& color) {
  // A fully transparent quad is dropped before a run is opened, so it neither splits a run nor
  // adds to QuadCount.
  if (color.a <= 0.0f) return;
  // Only the last run is compared, by texture address: quads with textures A, A, B, A give runs of
  // 12, 6 and 6 vertices. Joining the last A to the first would paint it under B. The run keeps a
  // bare pointer, so the texture must live until Flush.
  if (runs_.empty() || runs_.back().texture != &texture) runs_.push_back({&texture, vertices_.size(), 0});
  auto v = [&](int i) { return Vertex{c[i].x, c[i].y, depth_, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a}; };
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v(i));
  runs_.back().count += 6;
}

void UiBatch::Flush(int viewWidth, int viewHeight, bool depthTested) {
  if (!vertices_.empty()) {
    if (depthTested) {
      gl_.Enable(GL_DEPTH_TEST);
      gl_.DepthFunc(GL_LEQUAL);
      gl_.DepthMask(GL_FALSE);
    } else {
      gl_.Disable(GL_DEPTH_TEST);
    }
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    shader_.Set("uProjection", Matrix4x4::Orthographic(0.0f, static_cast<float>(viewWidth), 0.0f,
                                                       static_cast<float>(viewHeight), -1.0f, 1.0f));
    shader_.Set("uTexture", 0);
    array_.BindAndUpload(vertices_);
    for (const Run& r : runs_) {
      r.texture->Bind(0);
      gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    }
    array_.Unbind();
    gl_.Disable(GL_BLEND);
    // Depth writes go back on because a masked depth buffer also ignores glClear.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_DEPTH_TEST);
  }
  // The reset also runs for an empty batch, so a depth set without any quads does not leak into
  // the next one.
  depth_ = 0.0f;
  vertices_.clear();
  runs_.clear();
}

}  // namespace redline
