#pragma once

#include <filesystem>

namespace redline {

// The data folder this running copy of the game plays from: the base folder, or, while
// another redline plays from that, the first free base/player-N. Two windows on one machine
// are then two players with their own preferences and cached sessions. The claim is a lock
// on a file in the folder, held until this goes and released by the system if the process dies.
class PlayerDirectory {
 public:
  // Throws PlatformError when no folder can be made or every one is taken.
  explicit PlayerDirectory(const std::filesystem::path& base);
  ~PlayerDirectory();
  PlayerDirectory(const PlayerDirectory&) = delete;
  PlayerDirectory& operator=(const PlayerDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Whether another copy had the base folder.
  bool IsShared() const { return shared_; }

 private:
  std::filesystem::path path_;
  bool shared_ = false;
  int lock_ = -1;
};

}  // namespace redline
