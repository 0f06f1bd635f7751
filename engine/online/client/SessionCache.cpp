/*
 * Keeps one session on disk as a small JSON file private to its owner. Save writes a temporary
 * file, syncs it and renames it over the old one, so an interrupted save leaves the previous
 * session in place. Load gives nothing alike for a missing, refused or malformed file.
 */
#include "online/client/SessionCache.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

namespace redline {

namespace {

constexpr std::size_t MaxFileBytes = 4096;

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

// The file path is built from the member because the parameter has been moved from, which needs
// directory declared before file.
SessionCache::SessionCache(std::filesystem::path directory)
    : directory(std::move(directory)), file(this->directory / "online-session.json") {}

std::optional<CachedSession> SessionCache::Load() const {
  // O_NOFOLLOW makes a symbolic link fail here, and the checks below use the open descriptor, so
  // they describe the very file that is read.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string text;
  // Only a regular file of ours, private to us, is trusted.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
      info.st_size <= static_cast<off_t>(MaxFileBytes)) {
    text.resize(static_cast<std::size_t>(info.st_size));
    ssize_t got = ::read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  ::close(fd);
  // A file that failed the checks left text empty, which parses to a discarded value and so gives
  // nothing.
  auto json = nlohmann::json::parse(text, nullptr, false);
  explicit_bzero(text.data(), text.size());
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto player = json.find("player_id");
  auto refresh = json.find("refresh_token");
  if (player == json.end() || refresh == json.end() || !player->is_string() || !refresh->is_string()) return std::nullopt;
  CachedSession session{player->get<std::string>(), refresh->get<std::string>()};
  if (session.playerId.empty() || session.refreshToken.empty()) return std::nullopt;
  return session;
}

bool SessionCache::Save(const CachedSession& session) const {
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  std::string text = nlohmann::json{{"player_id", session.playerId}, {"refresh_token", session.refreshToken}}.dump();
  // Placed in the same directory because rename replaces a file atomically only within one file
  // system.
  std::string temporary = (directory / ".online-session.XXXXXX").string();
  int fd = ::mkstemp(temporary.data());  // created 0600 whatever the umask
  bool ok = fd >= 0;
  if (ok) {
    ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
  }
  explicit_bzero(text.data(), text.size());
  if (ok) {
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);  // makes the rename itself durable
      ::close(dir);
    }
  }
  return ok;
}

void SessionCache::Clear() const {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace redline
