#pragma once

namespace redline {

// Registers the garage screens' scene types (CarShopUI, CarPreviewSpawner).
void RegisterShopTypes();

}  // namespace redline
