#pragma once

#include <stdexcept>
#include <string>

namespace redline {

// Base of the errors the platform raises; the frame loop catches and logs them.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when code dereferences a handle whose target is gone or was never set.
class MissingReferenceError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// A scene, template or data file that cannot be loaded: names the file and the path inside it.
class AssetLoadError : public PlatformError {
 public:
  AssetLoadError(std::string file, std::string path, const std::string& message)
      : PlatformError(file + (path.empty() ? "" : " at " + path) + ": " + message),
        file_(std::move(file)),
        path_(std::move(path)) {}
  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }

 private:
  std::string file_;
  std::string path_;
};

// A task whose awaiting owner was destroyed; dropped quietly rather than reported.
class TaskCancelledError : public PlatformError {
 public:
  TaskCancelledError() : PlatformError("task cancelled") {}
};

}  // namespace redline
