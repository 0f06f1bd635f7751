#include "render/gl/ScreenPainter.h"

namespace redline {

ScreenPainter::ScreenPainter(const GlApi& gl) : gl_(gl), shader_(gl), array_(gl) {}

void ScreenPainter::Add(const void* key, const Texture& picture, const Matrix4x4& model, const Vector3& lo,
                        const Vector3& hi) {
  Surface& s = surfaces_[key];
  if (!s.texture || s.texture->Width() != picture.Width() || s.texture->Height() != picture.Height()) {
    s.texture = std::make_unique<GlTexture>(gl_, picture.Width(), picture.Height(), GlTexture::Format::Rgba,
                                            picture.Pixels().data());
    s.uploaded = &picture;
  } else if (s.uploaded != &picture) {
    s.texture->Update(0, 0, picture.Width(), picture.Height(), picture.Pixels().data());
    s.uploaded = &picture;
  }
  s.used = true;
  quads_.push_back({s.texture.get(), vertices_.size()});
  // Seen from the front (looking along +z), +x is to the right and +y up: the picture's left
  // edge sits at the low x, its bottom row at the low y.
  const Vector3 corners[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const Vector3 p = model.MultiplyPoint3x4(corners[i]);
    vertices_.push_back({p.x, p.y, p.z, uv[i][0], uv[i][1], 1, 1, 1, 1});
  }
}

void ScreenPainter::Draw(const Matrix4x4& viewProjection) {
  lastCount_ = static_cast<int>(quads_.size());
  if (!quads_.empty()) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);  // a mirroring scale turns the quad over; it is drawn either way
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(-1.0f, -4.0f);
    shader_.Use();
    shader_.Set("uViewProjection", viewProjection);
    shader_.Set("uTexture", 0);
    array_.BindAndUpload(vertices_);
    for (const Quad& q : quads_) {
      q.texture->Bind(0);
      gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(q.first), 6);
    }
    array_.Unbind();
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.DepthFunc(GL_LESS);
  }
  vertices_.clear();
  quads_.clear();
  for (auto it = surfaces_.begin(); it != surfaces_.end();) {
    if (!it->second.used) it = surfaces_.erase(it);
    else (it++)->second.used = false;
  }
}

}  // namespace redline
