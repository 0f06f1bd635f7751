/*
 * Loads the preferences map from disk during construction and writes the whole map back on each
 * save. Loading runs from ReadWhole through the decoder; a problem in either moves the file aside,
 * reports it and yields an empty map. Saving encodes the map and hands it to the atomic writer.
 */
#include "core/prefs/FilePreferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "core/prefs/PreferencesCodec.h"

namespace redline {

namespace {

// Three outcomes: exists false means no file, a non-empty problem means contents may be partial
// and must not be used, and otherwise contents is the whole file, possibly empty.
struct FileRead {
  bool exists = false;
  std::string contents;
  std::string problem;  // empty when read whole
};

FileRead ReadWhole(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file, or no data directory yet: a first run. A save reports a bad directory.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    // Other failures, such as denied permission, count as an existing file so that Load reports
    // them instead of assuming a first run.
    return {true, {}, std::error_code(errno, std::generic_category()).message()};
  }
  FileRead read{true, {}, {}};
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Taken before close, which could change errno.
      read.problem = std::error_code(errno, std::generic_category()).message();
      break;
    }
    read.contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return read;
}

// Renames the file to the first free "<file>.damaged-<n>"; gives the new path, or why not.
std::string MoveAside(const std::filesystem::path& path) {
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path aside = path.string() + ".damaged-" + std::to_string(n);
    std::error_code error;
    // Skips names in use because rename would replace an earlier damaged file. symlink_status
    // makes a dangling link count as in use too. With .damaged-1 present, the file goes to
    // .damaged-2.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
    std::filesystem::rename(path, aside, error);
    if (error) return "could not be moved aside: " + error.message();
    return "moved aside to " + aside.string();
  }
  return "could not be moved aside: too many damaged files";
}

PreferenceMap Load(const std::filesystem::path& path, const FilePreferences::ErrorReport& onError) {
  FileRead file = ReadWhole(path);
  if (!file.exists) return {};
  std::string problem = file.problem.empty() ? std::string() : "cannot be read: " + file.problem;
  if (problem.empty()) {
    auto decoded = PreferencesCodec::Decode(file.contents);
    if (decoded.values) return std::move(*decoded.values);
    problem = "is damaged: " + decoded.problem;
  }
  // MoveAside does the rename while the message is being built, so this must run even when there
  // is no onError to receive it.
  std::string message = "Preferences file " + path.string() + " " + problem + "; " + MoveAside(path) +
                        "; starting with empty preferences";
  if (onError) onError(message);
  return {};
}

}  // namespace

// The base is initialised before the members, so Load uses the parameter onError_; only afterwards
// is it moved into the member.
FilePreferences::FilePreferences(const std::filesystem::path& directory, ErrorReport onError_)
    : LocalPreferences(Load(directory / FileName, onError_)),
      writer(directory / FileName),
      onError(std::move(onError_)) {}

bool FilePreferences::Persist(const PreferenceMap& values) {
  // The data directory may not exist before the first save; a failure shows in the write.
  std::error_code ignored;
  // The error_code overload reports failure without throwing; the result can be ignored because
  // Write then fails to create its temporary file.
  std::filesystem::create_directories(FilePath().parent_path(), ignored);

  auto error = writer.Write(PreferencesCodec::Encode(values));
  if (!error) return true;
  // The report carries the writer's reason, and false tells the caller that the save failed.
  if (onError) onError("Preferences not saved: " + *error);
  return false;
}

}  // namespace redline
