#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "online/backend/HttpServer.h"

namespace redline {

// Shipped files served read-only under /media/: the radio's tracks, the menu picture, the maps'
// video clip. A request reaches only regular files inside the one folder it was made with:
// every path segment is a plain name ([A-Za-z0-9_.-], not starting with "."), each is opened
// beneath the last without following a symbolic link, and only files whose extension names a
// known media type are served. Everything refused answers 404 alike, so nothing outside the
// folder can be probed. Only GET and HEAD; others get 405.
class MediaFiles {
 public:
  static constexpr std::string_view kPrefix = "/media/";
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  explicit MediaFiles(std::filesystem::path root, std::size_t maxFileBytes = kMaxFileBytes);

  // Whether a request path belongs to this route (it starts with /media/).
  static bool Claims(const std::string& path);
  // The content type of a file name by its extension, or none for a kind that is not served.
  static std::optional<std::string> ContentType(std::string_view name);

  // The answer to one request; safe to call from several threads at once.
  HttpServer::Response Serve(const std::string& method, const std::string& path) const;

 private:
  // The file's bytes, or none when the path is refused or nothing is there.
  std::optional<std::string> Read(std::string_view relative) const;

  std::filesystem::path root_;
  std::size_t maxFileBytes_;
};

}  // namespace redline
