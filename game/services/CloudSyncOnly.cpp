/*
 * Makes one upload attempt per creation: it starts the services, reads the text and passes it on
 * unless it is empty. An empty text therefore never replaces the cloud entry.
 */
#include "services/CloudSyncOnly.h"

#include <exception>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "online/services/PlayerServices.h"

namespace redline {

void CloudSyncOnly::OnCreated() { RunTask(SyncOnce()); }

Task<void> CloudSyncOnly::SyncOnce() {
  co_await PlayerServices::Current().Initialise();
  const std::string data = GetDevice().Preferences().GetString(key);
  if (data.empty()) {
    Log::Info("ℹ️ Lomvard 'savedata' empty. Nothing to upload.");
    co_return;
  }
  Log::Info("📁 Lomvard 'savedata' found. Uploading to cloud...");
  // Awaiting keeps data, which is passed by reference, alive until the upload ends.
  co_await UploadToCloud(data);
}

Task<void> CloudSyncOnly::UploadToCloud(const std::string& data) {
  // Covers the upload alone; a failed service start ends SyncOnce before this point.
  try {
    CloudEntries entry;
    entry.emplace(key, data);
    co_await PlayerServices::Current().SaveEntries(entry);
    Log::Info("☁️ Lomvard 'savedata' successfully uploaded to cloud!");
  } catch (const std::exception& failure) {
    Log::Error(Format(GetDevice().CurrentCulture(), "❌ Cloud save failed: {0}", std::string(failure.what())));
  }
}

}  // namespace redline
