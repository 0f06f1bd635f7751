/*
 * Checks that copies sharing one base folder get different folders, and that a released folder is
 * handed out again.
 */
#include "PlayerDirectory.h"

#include <gtest/gtest.h>

#include <optional>

namespace redline {
namespace {

TEST(PlayerDirectory, ASecondCopyPlaysFromItsOwnFolderAndAFreedOneIsTakenAgain) {
  const auto base = std::filesystem::path(testing::TempDir()) / "player-directory";
  std::filesystem::remove_all(base);
  // The optional lets reset() end the first holder early, while second still holds player-2.
  std::optional<PlayerDirectory> first(base);
  PlayerDirectory second(base);
  EXPECT_EQ(first->Path(), base);
  EXPECT_FALSE(first->IsShared());
  EXPECT_EQ(second.Path(), base / "player-2");
  EXPECT_TRUE(second.IsShared());

  first.reset();
  PlayerDirectory third(base);
  EXPECT_EQ(third.Path(), base);
}

}  // namespace
}  // namespace redline
