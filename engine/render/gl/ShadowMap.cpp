/*
 * Owns a depth texture and the framebuffer that renders into it. A frame calls BeginDrawing, draws
 * the casters, calls EndDrawing, then Bind to let a shader sample the result. The constructor
 * leaves the default framebuffer bound and the texture bound on the active unit.
 */
#include "render/gl/ShadowMap.h"

#include "render/gl/GlError.h"

namespace redline {

ShadowMap::ShadowMap(const GlApi& gl, int size) : gl_(gl), size_(size) {
  gl.GenTextures(1, &texture_);
  gl.BindTexture(GL_TEXTURE_2D, texture_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // Samples outside the map read depth 1, and the GL_LEQUAL test passes there for any reference
  // depth up to 1.
  const float far[] = {1.0f, 1.0f, 1.0f, 1.0f};
  gl.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  gl.GenFramebuffers(1, &framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for this
  // framebuffer.
  gl.DrawBuffer(GL_NONE);
  gl.ReadBuffer(GL_NONE);
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteTextures(1, &texture_);
    throw GlError("shadow map framebuffer is incomplete (status " + std::to_string(status) + ")");
  }
}

ShadowMap::~ShadowMap() {
  gl_.DeleteFramebuffers(1, &framebuffer_);
  gl_.DeleteTextures(1, &texture_);
}

void ShadowMap::BeginDrawing() {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.Viewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so a mask left off by an earlier pass would keep the old depths.
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::EndDrawing() { gl_.BindFramebuffer(GL_FRAMEBUFFER, 0); }

void ShadowMap::Bind(int unit, bool smooth) {
  gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  gl_.BindTexture(GL_TEXTURE_2D, texture_);
  // Filters are stored in the texture, so they are sent only on a change; smooth_ starts false to
  // match the constructor's GL_NEAREST.
  if (smooth != smooth_) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    smooth_ = smooth;
  }
}

}  // namespace redline
