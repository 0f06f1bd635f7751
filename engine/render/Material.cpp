/*
 * Turns a scene-data value into a material pointer: null gives none, an object gives a fresh
 * material for that field alone, and anything else is resolved as a data asset path.
 */
#include "render/Material.h"

#include "core/AssetRefs.h"

namespace redline {

std::shared_ptr<Material> Material::Clone() const {
  return std::make_shared<Material>(*this);
}

const Material& Material::Default() {
  static const Material kDefault;
  return kDefault;
}

void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<Material>& out, LoadContext& ctx) {
  out.reset();
  if (value.is_null()) return;
  if (value.is_object()) {
    out = std::make_shared<Material>();
    ReadFields(TypeInfoOf<Material>(), out.get(), value, ctx);
    return;
  }
  out = std::dynamic_pointer_cast<Material>(ReadDataAssetPath(value, ctx));
  if (!out) ctx.Fail("asset is not a Material");
}

}  // namespace redline
