/*
 * Moves one text preference at a time between the device and the player's cloud entries. Both
 * directions first require a signed-in player, then build the cloud key once and use it for the
 * whole call. A download writes to the preferences only after the answer has arrived and contains
 * that key.
 */
#include "services/CloudSaveManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "online/services/PlayerServices.h"

namespace redline {

void CloudSaveManager::OnCreated() { RunTask(InitializeServices()); }

Task<void> CloudSaveManager::InitializeServices() {
  PlayerServices& services = PlayerServices::Current();
  if (services.State() != InitialisationState::Initialised) co_await services.Initialise();
  // Only a warning, since signing in may still follow; each copy checks again for itself.
  if (!services.IsSignedIn()) Log::Warning("CloudSave: User not signed in yet");
}

std::string CloudSaveManager::GetCloudKey(const std::string& localKey) const {
  // With "Ann" stored as the name, the local key "coins" becomes "Ann_coins"; without a stored
  // name it is "Guest_coins". The name is read on each call, so changing it points later copies at
  // other entries.
  return GetDevice().Preferences().GetString(PlayerUsernameKey, "Guest") + "_" + localKey;
}

Task<void> CloudSaveManager::SaveToCloud(std::string localKey) {
  PlayerServices& services = PlayerServices::Current();
  if (!services.IsSignedIn()) {
    Log::Error("CloudSave: User not logged in");
    co_return;
  }
  const std::string cloudKey = GetCloudKey(localKey);
  CloudEntries entry;
  entry.emplace(cloudKey, GetDevice().Preferences().GetString(localKey));
  co_await services.SaveEntries(entry);
  Log::Info("Cloud Save Success → " + cloudKey);
}

Task<void> CloudSaveManager::LoadFromCloud(std::string localKey) {
  PlayerServices& services = PlayerServices::Current();
  if (!services.IsSignedIn()) {
    Log::Error("CloudSave: User not logged in");
    co_return;
  }
  // Fixed before the wait, so the answer is searched under the key that was requested even if the
  // stored name changes meanwhile.
  const std::string cloudKey = GetCloudKey(localKey);
  std::vector<std::string> keys;  // not a braced list: GCC 12 cannot keep one in a coroutine frame
  keys.push_back(cloudKey);
  const CloudTexts found = co_await services.LoadEntries(keys);
  StoreLoaded(localKey, cloudKey, found);
}

void CloudSaveManager::StoreLoaded(const std::string& localKey, const std::string& cloudKey, const CloudTexts& found) {
  const auto entry = found.find(cloudKey);
  // A missing entry is not an error: the local value stays as it was.
  if (entry == found.end()) {
    Log::Info("CloudSave: No data found for " + cloudKey);
    return;
  }
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetString(localKey, entry->second);
  prefs.Save();
  Log::Info("Cloud Load Success → " + cloudKey + " = " + entry->second);
}

}  // namespace redline
