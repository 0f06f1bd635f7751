#pragma once

#include <string>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/DataAsset.h"

namespace redline {

// Stores the name of a default data asset under prefsKey the first time it runs on a device,
// and reads or replaces the stored name. Nothing else in the game reads the key.
class DefaultDataSelector : public Component {
  REDLINE_COMPONENT(DefaultDataSelector)
 public:
  static void Describe(TypeBuilder<DefaultDataSelector>& t) {
    t.Field("defaultData", &DefaultDataSelector::defaultData).Field("prefsKey", &DefaultDataSelector::prefsKey);
  }

  AssetRef<DataAsset> defaultData;
  std::string prefsKey = "SelectedData";

  // The stored name, else the default asset's name, else empty.
  std::string GetSelectedData() const;
  // Stores the asset's name and saves; an unset asset changes nothing.
  void SetSelectedData(const AssetRef<DataAsset>& newData);

  void OnCreated() override;
};

}  // namespace redline
