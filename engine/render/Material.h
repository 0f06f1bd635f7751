#pragma once

#include <memory>

#include "core/DataAsset.h"
#include "core/math/Color.h"

namespace redline {

// How a surface looks: for now one colour (white by default), drawn lit by the sun. A
// material from a data file ("materials/Tarmac" is {"type": "Material", "fields": {...}}) is
// shared by every renderer that names it on the device; a renderer that is recoloured makes
// its own copy first (MeshRenderer::GetMaterial), so the others keep theirs.
class Material : public DataAsset {
  REDLINE_DATA_ASSET(Material)
 public:
  static void Describe(TypeBuilder<Material>& t) { t.Field("color", &Material::color); }

  // A copy that shares nothing with this one.
  std::shared_ptr<Material> Clone() const;

  // The colour of renderers that have no material.
  static const Material& Default();

  Color color = Color::White();
};

// A material in scene data: the path of a material file (shared), or an object of material
// fields ({"color": [1, 0, 0]}) for a material of this field alone; null for none.
void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<Material>& out, LoadContext& ctx);

}  // namespace redline
