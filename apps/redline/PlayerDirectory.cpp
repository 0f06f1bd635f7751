/*
 * Picks a data folder by trying to lock a file in each candidate in turn. Claim returns the open
 * descriptor that carries the lock, the constructor keeps the first one it gets, and the
 * destructor closes it. A folder or file that cannot be made ends the search with an exception.
 */
#include "PlayerDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "core/Errors.h"

namespace redline {
namespace {

constexpr int kMaxPlayers = 16;

// The descriptor of the locked file in folder, or -1 when another process holds it.
int Claim(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw PlatformError("cannot make the data folder " + folder.string() + ": " + error.message());
  const std::filesystem::path file = folder / ".in-use";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw PlatformError("cannot open " + file.string());
  // The lock lasts as long as this descriptor, so it is returned open.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

PlayerDirectory::PlayerDirectory(const std::filesystem::path& base) {
  for (int player = 1; player <= kMaxPlayers; ++player) {
    // With the base and player-2 locked, a third copy gets base/player-3; no folder is called
    // player-1.
    const std::filesystem::path folder = player == 1 ? base : base / ("player-" + std::to_string(player));
    lock_ = Claim(folder);
    if (lock_ >= 0) {
      path_ = folder;
      shared_ = player > 1;
      return;
    }
  }
  throw PlatformError("every data folder under " + base.string() + " is in use by another redline");
}

PlayerDirectory::~PlayerDirectory() {
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace redline
