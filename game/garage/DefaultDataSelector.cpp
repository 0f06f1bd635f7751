/*
 * Keeps the name of one selected asset in the preferences, using the presence of the key as the
 * sign that a choice exists. OnCreated fills it once, and SetSelectedData overwrites it at any
 * time.
 */
#include "garage/DefaultDataSelector.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

void DefaultDataSelector::OnCreated() {
  LocalPreferences& prefs = GetDevice().Preferences();
  // A stored choice is never replaced by the default. The second test also guards the dereference
  // of defaultData below.
  if (prefs.HasKey(prefsKey) || !defaultData) {
    Log::Info("DefaultDataSelector: Data already selected: " + prefs.GetString(prefsKey));
    return;
  }
  const std::string& name = defaultData->Name();
  prefs.SetString(prefsKey, name);
  prefs.Save();
  Log::Info("DefaultDataSelector: Default data '" + name + "' selected and saved.");
}

std::string DefaultDataSelector::GetSelectedData() const {
  const LocalPreferences& prefs = GetDevice().Preferences();
  // A stored empty name still counts as a choice and is returned in place of the default.
  if (prefs.HasKey(prefsKey)) return prefs.GetString(prefsKey);
  return defaultData ? defaultData->Name() : std::string();
}

void DefaultDataSelector::SetSelectedData(const AssetRef<DataAsset>& newData) {
  if (!newData) return;
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetString(prefsKey, newData->Name());
  prefs.Save();
  Log::Info("DefaultDataSelector: Data changed to '" + newData->Name() + "'");
}

}  // namespace redline
