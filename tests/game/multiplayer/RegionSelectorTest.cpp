// The region selector: the nine entries, the stored choice and its reconnection, and the
// region kept in the shared settings for the next connection of any front end.
#include <gtest/gtest.h>

#include "FrontEndWorld.h"
#include "net/server/Room.h"
#include "ui/Dropdown.h"

namespace redline::testing {
namespace {

struct RegionWorld : FrontEndWorld {
  RegionWorld() {
    Scene("Regions", Widget("Regions", "Dropdown") + ", " + Widget("Status", "Label") +
                         R"(, {"name": "Selector", "components": [{"type": "RegionSelector", "fields": {"regionDropdown": )" +
                         RefTo("Regions") + R"(, "statusText": )" + RefTo("Status") + R"(}}, {"type": "LabelRecorder"}]})");
    Scene("Connect", Widget("Connect", "Button") + R"(, {"name": "Front", "components": [{"type": "ConnectOnClick", "fields": {"connectButton": )" +
                         RefTo("Connect") + "}}]}");
  }
  static Dropdown& Regions(Device& d) { return Get<Dropdown>(d, "Regions"); }
  bool WaitRegion(Device& d, const std::string& region) {
    return net.RunUntil([&] { return Client(d).State() == ClientState::OnMaster && Client(d).Region() == region; },
                        40);
  }
};

TEST_F(RegionWorld, AFirstLaunchShowsAsiaAndConnectsThere) {
  Device& a = Show("a", "Regions");
  net.Step();
  std::vector<std::string> options;
  for (int i = 0; i < Regions(a).OptionCount(); ++i) options.push_back(Regions(a).OptionText(i));
  EXPECT_EQ(options, (std::vector<std::string>{"Auto (Best)", "USA", "Europe", "Asia", "Japan", "India", "Australia",
                                               "South America", "South Africa"}));
  EXPECT_EQ(Regions(a).Value(), 3);
  EXPECT_EQ(Text(a, "Status"), "Connecting to ASIA...");
  ASSERT_TRUE(WaitRegion(a, "asia"));
  EXPECT_EQ(Text(a, "Status"), " Connected to: asia");
  EXPECT_FALSE(a.Preferences().HasKey("SelectedRegion"));
}

TEST_F(RegionWorld, AChoiceIsStoredAtOnceAndReconnectsToTheNewRegion) {
  Device& a = Show("a", "Regions");
  ASSERT_TRUE(WaitRegion(a, "asia"));
  Recorded(a).clear();
  int saves = a.Preferences().SaveCount();
  On(a, [&] { Regions(a).SetValue(2); });
  EXPECT_EQ(a.Preferences().GetInt("SelectedRegion", -1), 2);
  EXPECT_EQ(a.Preferences().SaveCount(), saves + 1);
  EXPECT_EQ(Text(a, "Status"), "Connecting to EU...");
  ASSERT_TRUE(WaitRegion(a, "eu"));
  EXPECT_EQ(Recorded(a), (std::vector<std::string>{"disconnected:  Disconnected: ClientDisconnect",
                                                   "master ready:  Connected to: eu"}));
  // The same entry again is no change.
  On(a, [&] { Regions(a).SetValue(2); });
  EXPECT_EQ(a.Preferences().SaveCount(), saves + 1);
  EXPECT_TRUE(Client(a).IsConnectedAndReady());
}

TEST_F(RegionWorld, TheStoredRegionIsUsedOnEntryAndByTheNextFrontEndsConnection) {
  // Connected to the default region and in a room when the selector's scene starts.
  Device& a = net.AddDevice("a");
  a.Preferences().SetInt("SelectedRegion", 1);
  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Old"));
  net.Devices().LoadScene(a, "Regions");
  net.Step();
  EXPECT_EQ(Regions(a).Value(), 1);
  EXPECT_EQ(Text(a, "Status"), "Connecting to US...");
  ASSERT_TRUE(WaitRegion(a, "us"));
  EXPECT_EQ(net.FindRoom("Room_Old"), nullptr);

  // Another front end drops that connection and connects anew: still to "us".
  net.Devices().LoadScene(a, "Connect");
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::Disconnected; }, 30));
  Click(a, "Connect");
  ASSERT_TRUE(WaitRegion(a, "us"));
  On(a, [&] { Client(a).CreateRoom("Room_New", {}); });
  ASSERT_TRUE(WaitInRoom(a));
  const ConnectionSettings defaults;
  EXPECT_NE(net.Server().FindRoom(defaults.application, defaults.version, "us", "Room_New"), nullptr);
  EXPECT_EQ(net.FindRoom("Room_New"), nullptr);
}

struct StoredIndex {
  int stored;
  int shown;
  const char* region;  // as the server resolves it
};

class StoredIndexTable : public RegionWorld, public ::testing::WithParamInterface<StoredIndex> {};

TEST_P(StoredIndexTable, TheStoredIndexPicksTheEntryAndTheRegion) {
  Device& a = net.AddDevice("a");
  a.Preferences().SetInt("SelectedRegion", GetParam().stored);
  net.Devices().LoadScene(a, "Regions");
  ASSERT_TRUE(WaitRegion(a, GetParam().region));
  EXPECT_EQ(Regions(a).Value(), GetParam().shown);
}

// "auto" is the server's default region; an index no entry has counts as the default entry.
INSTANTIATE_TEST_SUITE_P(Indexes, StoredIndexTable,
                         ::testing::Values(StoredIndex{0, 0, "eu"}, StoredIndex{8, 8, "za"}, StoredIndex{9, 3, "asia"},
                                           StoredIndex{-1, 3, "asia"}));

}  // namespace
}  // namespace redline::testing
