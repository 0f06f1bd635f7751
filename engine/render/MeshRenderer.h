#pragma once

#include <memory>

#include "core/Component.h"
#include "render/Material.h"
#include "render/Mesh.h"

namespace redline {

// Draws a mesh at its object's transform with a material. Scene data names both:
//   {"type": "MeshRenderer", "fields": {"mesh": "box", "material": "materials/Paint"}}
// The shared material may be used by many renderers; GetMaterial (and the colour shorthands)
// give this renderer its own copy on first use, so recolouring one car's body leaves every
// other renderer of that material as it was.
class MeshRenderer : public Component {
  REDLINE_COMPONENT(MeshRenderer)
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial_)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
  }

  // The material as assigned, possibly shared with other renderers; none when unset.
  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
  // Assigning drops this renderer's own copy, so the new material shows.
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own copy of the shared material (a default white one without one),
  // made on first use; changing it changes only this renderer.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }

  // What is drawn: the own copy, else the shared material, else the default.
  const Material& DrawnMaterial() const;

  Color GetColor() const { return DrawnMaterial().color; }
  void SetColor(const Color& c) { GetMaterial().color = c; }

  std::shared_ptr<const Mesh> mesh;
  bool castShadows = true;
  bool receiveShadows = true;

 private:
  std::shared_ptr<Material> sharedMaterial_;
  std::shared_ptr<Material> ownMaterial_;
};

}  // namespace redline
