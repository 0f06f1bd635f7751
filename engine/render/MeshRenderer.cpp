/*
 * Chooses between a renderer's own material copy and the shared one.
 */
#include "render/MeshRenderer.h"

namespace redline {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  ownMaterial_.reset();
}

Material& MeshRenderer::GetMaterial() {
  // Once the copy exists, later edits to the shared material no longer show on this renderer.
  if (!ownMaterial_) ownMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Default().Clone();
  return *ownMaterial_;
}

const Material& MeshRenderer::DrawnMaterial() const {
  if (ownMaterial_) return *ownMaterial_;
  if (sharedMaterial_) return *sharedMaterial_;
  return Material::Default();
}

}  // namespace redline
