#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/prefs/AtomicFileWriter.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

// Preferences kept in one file in the device's data directory, read once at construction.
//
// A file that cannot be read or decoded is reported once through onError (naming the file,
// never its contents), renamed to "<file>.damaged-<n>" so that it survives for inspection,
// and the store starts empty. A missing file is a first run and not an error.
// Save() replaces the file atomically (see AtomicFileWriter) and reports failures.
class FilePreferences final : public LocalPreferences {
 public:
  using ErrorReport = std::function<void(const std::string& message)>;

  static constexpr std::string_view FileName = "prefs.json";

  FilePreferences(const std::filesystem::path& directory, ErrorReport onError);

  const std::filesystem::path& FilePath() const { return writer.Target(); }

 private:
  bool Persist(const PreferenceMap& values) override;

  AtomicFileWriter writer;
  ErrorReport onError;
};

}  // namespace redline
