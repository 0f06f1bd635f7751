#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace redline {

// Replaces a file's contents so that a crash or power loss at any point leaves either the
// old file or the new one whole: write a temporary file beside it, fsync it, rename it over
// the target, fsync the directory.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);

  // Empty on success; otherwise what failed, naming the path and the system's reason.
  std::optional<std::string> Write(std::string_view contents) const;

  const std::filesystem::path& Target() const { return target; }
  // The temporary file; a kill mid-write may leave it behind, and the next write reuses it.
  const std::filesystem::path& Temporary() const { return temporary; }

 private:
  std::filesystem::path target;
  std::filesystem::path temporary;
};

}  // namespace redline
