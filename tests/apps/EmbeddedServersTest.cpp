/*
 * Tests how EmbeddedServers decides which servers to host, using real instances and separate data
 * folders under the test directory. One case starts two copies on the same ports, the other asks
 * for a single server.
 */
#include "EmbeddedServers.h"

#include <gtest/gtest.h>

#include <optional>

namespace redline {
namespace {

std::filesystem::path Folder(const std::string& name) {
  auto folder = std::filesystem::path(testing::TempDir()) / name;
  // Clears what an earlier run left, so each test starts without old data.
  std::filesystem::remove_all(folder);
  return folder;
}

// The backend's HTTP server shares a port with SO_REUSEPORT: only the check before it
// stops a second copy from serving beside the first.
TEST(EmbeddedServers, ASecondCopyUsesTheServersOfTheFirst) {
  std::vector<std::string> notes;
  auto note = [&](const std::string& line) { notes.push_back(line); };
  // Port 0 lets the system choose a free one, so the real numbers are read back below and handed
  // to the second copy.
  EmbeddedServers first({true, true, 0, 0, Folder("embedded-first")}, note);
  ASSERT_TRUE(first.HostsRooms() && first.HostsServices());
  ASSERT_NE(first.RoomsPort(), 0);
  ASSERT_NE(first.ServicesPort(), 0);

  EmbeddedServers second({true, true, first.RoomsPort(), first.ServicesPort(), Folder("embedded-second")}, note);
  EXPECT_FALSE(second.HostsRooms());
  EXPECT_FALSE(second.HostsServices());
  EXPECT_EQ(second.RoomsPort(), first.RoomsPort());
  EXPECT_EQ(second.ServicesPort(), first.ServicesPort());
  // Both copies write to the same list, so the total covers the two of them.
  EXPECT_EQ(notes.size(), 4u);
  EXPECT_NE(notes[2].find("is taken"), std::string::npos) << notes[2];
}

TEST(EmbeddedServers, StartsOnlyWhatIsNotNamed) {
  EmbeddedServers servers({false, true, 0, 0, Folder("embedded-one")}, [](const std::string&) {});
  EXPECT_FALSE(servers.HostsRooms());
  EXPECT_TRUE(servers.HostsServices());
}

}  // namespace
}  // namespace redline
