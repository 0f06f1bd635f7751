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
  static void Describe(TypeBuilder<CloudSaveManager>&) {}

  static constexpr const char* PlayerUsernameKey = "PlayerUsername_1";

  Task<void> SaveToCloud(const std::string& localKey);
  Task<void> LoadFromCloud(const std::string& localKey);

  std::string GetCloudKey(const std::string& localKey) const;

  void OnCreated() override;

 private:
  Task<void> InitializeServices();
  void StoreLoaded(const std::string& localKey, const std::string& cloudKey, const CloudTexts& found);
};

}  // namespace redline
