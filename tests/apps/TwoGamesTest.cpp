// Two copies of the game on one machine: the first starts the servers, the second finds them.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "GameProcess.h"

namespace redline {
namespace {

// Parts of the lines the game prints. The tests learn ports and player names only from these, so
// new wording in the game must be matched here or the waits run out.
const char* const kRoomsListen = "Room server on 127.0.0.1:";
const char* const kServicesListen = "Player services on http://127.0.0.1:";
const char* const kConnected = "[Online] Connected to the room server at 127.0.0.1:";
const char* const kSignedIn = "[Online] Signed in to the player services as player ";

std::string After(const std::string& line, const std::string& marker) {
  const auto at = line.find(marker);
  return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

class TwoGames : public testing::Test {
 protected:
  // The folder carries the test's name and is cleared first, so data from an earlier run cannot
  // affect this one.
  void SetUp() override {
    dataDir = std::filesystem::path(testing::TempDir()) /
              testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataDir);
  }

  // A headless run until stopped; its own servers on ports the system chooses.
  std::unique_ptr<GameProcess> Host() {
    auto host = Start({"--rooms-port", "0", "--services-port", "0"});
    roomsPort = After(host->WaitForLine(kRoomsListen), kRoomsListen);
    servicesPort = After(host->WaitForLine(kServicesListen), kServicesListen);
    // ASSERT macros need a function returning void, so this only records the failure and each test
    // checks roomsPort again before going on.
    EXPECT_FALSE(roomsPort.empty() || servicesPort.empty()) << host->Output();
    return host;
  }

  std::unique_ptr<GameProcess> Start(std::vector<std::string> flags) {
    // Every copy in a test gets the same data folder, so keeping the players apart is left to the
    // game.
    std::vector<std::string> args{REDLINE_GAME, "--headless", "--data-dir", dataDir.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    return std::make_unique<GameProcess>(args);
  }

  std::filesystem::path dataDir;
  std::string roomsPort;
  std::string servicesPort;
};

TEST_F(TwoGames, TheSecondJoinsTheServersOfTheFirstAsAnotherPlayer) {
  auto first = Host();
  ASSERT_FALSE(roomsPort.empty());
  EXPECT_EQ(After(first->WaitForLine(kConnected), kConnected), roomsPort);
  const std::string firstPlayer = After(first->WaitForLine(kSignedIn), kSignedIn);

  auto second = Start({"--rooms-port", roomsPort, "--services-port", servicesPort});
  EXPECT_NE(second->WaitForLine("Room server port " + roomsPort + " is taken"), "");
  EXPECT_NE(second->WaitForLine("Player services port " + servicesPort + " is taken"), "");
  EXPECT_EQ(After(second->WaitForLine(kConnected), kConnected), roomsPort) << second->Output();
  const std::string secondPlayer = After(second->WaitForLine(kSignedIn), kSignedIn);
  EXPECT_FALSE(firstPlayer.empty());
  EXPECT_FALSE(secondPlayer.empty());
  EXPECT_NE(firstPlayer, secondPlayer) << "the second copy must play from its own data folder";

  // The host going takes its servers with it, telling the one still playing.
  first->Signal(SIGTERM);
  EXPECT_EQ(first->Wait(), 0) << first->Output();
  const std::string lost = "Disconnected from the room server at 127.0.0.1:" + roomsPort + ": ServerDisconnect";
  EXPECT_NE(second->WaitForLine(lost), "") << second->Output();
  second->Signal(SIGINT);
  EXPECT_EQ(second->Wait(), 0) << second->Output();
  // It served nothing while the first hosted; after the loss it may take over (a second later),
  // which a loaded machine can reach before the SIGINT lands.
  EXPECT_LT(second->Output().find(lost), second->Output().find(kRoomsListen)) << second->Output();
}

TEST_F(TwoGames, NamedServersAreUsedAndNoneStarted) {
  auto first = Host();
  ASSERT_FALSE(roomsPort.empty());
  auto named = Start({"--rooms", "127.0.0.1:" + roomsPort, "--services", "http://127.0.0.1:" + servicesPort});
  EXPECT_NE(named->WaitForLine(kConnected), "") << named->Output();
  EXPECT_NE(named->WaitForLine(kSignedIn), "") << named->Output();
  named->Signal(SIGINT);
  EXPECT_EQ(named->Wait(), 0);
  // The search is case-sensitive, so "Connected to the room server" does not match. The short text
  // also covers the "is taken" line, which shows that no start was even tried.
  EXPECT_EQ(named->Output().find("Room server"), std::string::npos) << named->Output();
  EXPECT_EQ(named->Output().find("Player services"), std::string::npos) << named->Output();
  first->Signal(SIGINT);
  EXPECT_EQ(first->Wait(), 0);
}

}  // namespace
}  // namespace redline
