#pragma once

#include <string>

#include "core/Component.h"
#include "core/Task.h"

namespace redline {

// Uploads the preference "savedata" to the cloud key of the same name once, at creation,
// after starting the player services. It does not sign in: with nobody signed in the upload
// fails and the failure is logged.
class CloudSyncOnly : public Component {
  REDLINE_COMPONENT(CloudSyncOnly)
 public:
  static void Describe(TypeBuilder<CloudSyncOnly>&) {}

  static constexpr const char* key = "savedata";

  void OnCreated() override;

 private:
  Task<void> SyncOnce();
  Task<void> UploadToCloud(const std::string& data);
};

}  // namespace redline
