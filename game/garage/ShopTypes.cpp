/*
 * Adds two component types to the one global registry that TypeRegistry::Global() hands out.
 */
#include "garage/ShopTypes.h"

#include "core/TypeRegistry.h"
#include "garage/CarPreviewSpawner.h"
#include "garage/CarShopUI.h"

namespace redline {

void RegisterShopTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarShopUI>();
  r.Add<CarPreviewSpawner>();
}

}  // namespace redline
