/*
 * Maps a request path to a file below one root folder and returns its bytes as an HTTP response.
 * Serve checks the method and calls Read, which splits the path with Segments, checks the
 * extension and walks down the folders one descriptor at a time. Each failure on that walk yields
 * no value, which Serve turns into the same 404. Nothing is cached or changed between calls, so
 * each request opens and reads its file anew.
 */
#include "online/backend/MediaFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace redline {

namespace {

constexpr std::size_t kMaxSegments = 16;
constexpr std::size_t kMaxSegmentBytes = 255;

// A file descriptor closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd = -1) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // Swapping hands the old descriptor to `other`, whose destructor closes it. In Read's loop that
  // closes the parent folder once the child has taken its place.
  OpenFile& operator=(OpenFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Refusing a leading dot covers ".", ".." and hidden files at once. The cast to unsigned char is
// needed because std::isalnum is undefined for negative values.
bool PlainName(std::string_view segment) {
  if (segment.empty() || segment.size() > kMaxSegmentBytes || segment.front() == '.') return false;
  for (char c : segment) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
  }
  return true;
}

// The segments of a relative path, or none when any of them is not a plain name (which refuses
// "..", ".", empty segments from "//" or a leading "/", and any escape character).
std::optional<std::vector<std::string_view>> Segments(std::string_view relative) {
  std::vector<std::string_view> segments;
  while (true) {
    auto slash = relative.find('/');
    std::string_view segment = relative.substr(0, slash);
    // The count is tested before the push, so 16 segments pass and a 17th refuses the path.
    if (!PlainName(segment) || segments.size() == kMaxSegments) return std::nullopt;
    segments.push_back(segment);
    if (slash == std::string_view::npos) return segments;
    relative.remove_prefix(slash + 1);
  }
}

// Builds the body {"error":{"kind":...,"message":...}}.
HttpServer::Response Refusal(int status, const std::string& kind, const std::string& message) {
  return {status, nlohmann::json{{"error", {{"kind", kind}, {"message", message}}}}.dump(), {}};
}

}  // namespace

MediaFiles::MediaFiles(std::filesystem::path root, std::size_t maxFileBytes)
    : root_(std::move(root)), maxFileBytes_(maxFileBytes) {}

bool MediaFiles::Claims(const std::string& path) { return path.starts_with(kPrefix); }

std::optional<std::string> MediaFiles::ContentType(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".ogv", "video/ogg"},
  }};
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Only the text from the last dot counts, in any case: "a.png.MP3" becomes ".mp3" and is served
  // as audio/mpeg.
  std::string extension(name.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return std::string(type);
  }
  return std::nullopt;
}

std::optional<std::string> MediaFiles::Read(std::string_view relative) const {
  auto segments = Segments(relative);
  // The extension is checked before the disk is touched, so an unserved kind gets the same answer
  // whether or not the file exists.
  if (!segments || !ContentType(segments->back())) return std::nullopt;
  // The root is opened without O_NOFOLLOW, so it may itself be a symbolic link; the names below it
  // may not.
  OpenFile dir(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) return std::nullopt;
  // Stops before the last segment, which is the file. Opening each folder relative to its parent's
  // descriptor means that a folder renamed or replaced by a link meanwhile cannot redirect the
  // walk.
  for (std::size_t i = 0; i + 1 < segments->size(); ++i) {
    const std::string name((*segments)[i]);
    OpenFile next(::openat(dir.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.IsOpen()) return std::nullopt;
    dir = std::move(next);
  }
  // Non-blocking, so a named pipe put there cannot hold the worker; it is refused below.
  const std::string name(segments->back());
  OpenFile file(::openat(dir.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // The checks use fstat on the open descriptor, so they describe the very file that is read. The
  // size limit comes before the buffer is allocated.
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > maxFileBytes_) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  // A read may return fewer bytes than asked, so it repeats until the size from fstat is reached.
  // An empty file skips the loop and is served as an empty body.
  while (have < bytes.size()) {
    ssize_t got = ::read(file.Fd(), bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;  // shrank or failed under us: nothing half served
    have += static_cast<std::size_t>(got);
  }
  return bytes;
}

HttpServer::Response MediaFiles::Serve(const std::string& method, const std::string& path) const {
  if (method != "GET" && method != "HEAD") {
    HttpServer::Response refused = Refusal(405, "bad_request", "Method not allowed");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  std::string_view relative(path);
  relative.remove_prefix(kPrefix.size());
  auto bytes = Claims(path) ? Read(relative) : std::nullopt;
  if (!bytes) return Refusal(404, "not_found", "No such file");
  HttpServer::Response response{200, std::move(*bytes), {}};
  // The dereference relies on Read having accepted the extension: the last dot of the whole path
  // is also the last dot of its final segment.
  response.headers.emplace_back("Content-Type", *ContentType(relative));
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace redline
