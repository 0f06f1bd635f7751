#pragma once

#include <string>

#include "core/Component.h"
#include "core/Task.h"
#include "online/services/PlayerServices.h"

namespace redline {

// Copies single text preferences to and from the signed-in player's cloud store, under a key
// of the prefix preference "PlayerUsername_1" ("Guest" when missing), "_" and the local key.
// It starts the player services at creation but never signs in; both copies are refused with
// an error log while nobody is signed in. A failed cloud call fails the returned task.
class CloudSaveManager : public Component {
  REDLINE_COMPONENT(CloudSaveManager)
 public:
  static void Describe(TypeBuilder<CloudSaveManager>& t) {
    t.Method("Upload", &CloudSaveManager::Upload).Method("Download", &CloudSaveManager::Download);
  }

  static constexpr const char* PlayerUsernameKey = "PlayerUsername_1";

  // The key is held by value: the copy outlives the caller's text while the call is pending.
  Task<void> SaveToCloud(std::string localKey);
  Task<void> LoadFromCloud(std::string localKey);

  std::string GetCloudKey(const std::string& localKey) const;

  // SaveToCloud and LoadFromCloud started from a button (the local key its constant argument);
  // a failure ends up in the error log.
  void Upload(std::string localKey) { RunTask(SaveToCloud(localKey)); }
  void Download(std::string localKey) { RunTask(LoadFromCloud(localKey)); }

  void OnCreated() override;

 private:
  Task<void> InitializeServices();
  void StoreLoaded(const std::string& localKey, const std::string& cloudKey, const CloudTexts& found);
};

}  // namespace redline
