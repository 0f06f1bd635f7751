// The upgrade prototype on the replicated-values framework: the owner's record, money
// pickups and the upgrade panel's buttons, with and without a running networked game.
#include <gtest/gtest.h>

#include <string>

#include "garage/GarageTypes.h"
#include "garage/PlayerData.h"
#include "harness/Harness.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "replicated/ReplicationSession.h"
#include "ui/Button.h"

namespace redline::testing {
namespace {

// Runs the garage's money pickup and upgrade buttons on a single device whose scene holds two
// player records, so each test can check that only the local peer's record changes. Start opens
// the session as host or client, loads the scene and then assigns the owners. Touch and Press
// stand in for physics and pointer input by calling the trigger delivery and the button directly.
// Results are read back from the records' replicated values, the objects left in the scene and the
// device's log.
struct Upgrades : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice("peer");

  Upgrades() {
    RegisterGarageTypes();
    h.AddTemplateText("UpgradeCanvas", R"({"name": "UpgradeCanvas", "active": false})");
    // The panel finds its three buttons by id, while the tests look them up by name, so the two
    // must be kept in step.
    h.AddSceneText("Map", R"({"objects": [
      {"name": "Mine", "components": [{"type": "BoxCollider"}, {"type": "PlayerData"}]},
      {"name": "Theirs", "components": [{"type": "BoxCollider"}, {"type": "PlayerData"}]},
      {"name": "Pickup", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "MoneyTrigger", "fields": {"upgradeCanvasPrefab": "UpgradeCanvas"}}]},
      {"id": "awd", "name": "Awd", "components": [{"type": "Button"}]},
      {"id": "rwd", "name": "Rwd", "components": [{"type": "Button"}]},
      {"id": "torque", "name": "Torque", "components": [{"type": "Button"}]},
      {"name": "Panel", "components": [{"type": "UpgradeUI", "fields": {
        "awdButton": {"object": "awd"}, "rwdButton": {"object": "rwd"}, "torqueButton": {"object": "torque"}}}]}]})");
  }
  // Peer 0 owns "Mine", peer 1 owns "Theirs".
  void Start(bool host) {
    if (host) ReplicationSession::Of(d).StartHost(0);
    else ReplicationSession::Of(d).StartClient(0);
    h.LoadScene(d, "Map");
    // The records exist only once the scene is loaded, so ownership can't be set any earlier.
    Record("Mine").SetOwnerPeer(0);
    Record("Theirs").SetOwnerPeer(1);
    h.Step();
  }
  // Looks the record up afresh on each call; the name must belong to an object in the loaded
  // scene.
  PlayerData& Record(const char* name) { return *Harness::FindObject(d, name)->GetComponent<PlayerData>(); }
  void Touch(const char* who) {
    h.With(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter,
                                         *Harness::FindObject(d, "Pickup")->GetComponent<BoxCollider>(),
                                         *Harness::FindObject(d, who)->GetComponent<BoxCollider>());
    });
    h.Step();
  }
  void Press(const char* button) {
    h.With(d, [&] { Harness::FindObject(d, button)->GetComponent<Button>()->Press(); });
  }
};

TEST_F(Upgrades, OnAHostTheOwnersPickupPaysOnceOpensThePanelAndGoes) {
  Start(true);
  Touch("Theirs");
  // Fatal on failure, because the next Touch dereferences the pickup.
  ASSERT_NE(Harness::FindObject(d, "Pickup"), nullptr) << "another peer's record takes nothing";
  EXPECT_EQ(Record("Theirs").money.Value(), 0);
  Touch("Mine");
  EXPECT_EQ(Record("Mine").money.Value(), 100);
  EXPECT_EQ(Harness::FindObject(d, "Pickup"), nullptr);
  // The template is inactive, so an active copy shows that the pickup switched it on.
  SceneObject* canvas = Harness::FindObject(d, "UpgradeCanvas(Copy)");
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->ActiveSelf());
}

TEST_F(Upgrades, MoneySaturatesAtTheInt32Edges) {
  Start(true);
  PlayerData& mine = Record("Mine");
  // The second sum would be 2147484547, past the top of the range, so it stops at 2147483647.
  for (const auto& [added, expected] : {std::pair{2147483547, 2147483547}, std::pair{1000, 2147483647}}) {
    h.With(d, [&] { mine.AddMoney(added); });
    EXPECT_EQ(mine.money.Value(), expected) << "+" << added;
  }
  // The first call takes 2147483647 to -1, and only the second would pass the lower edge. The
  // minimum is spelled as a subtraction because 2147483648 doesn't fit an int.
  h.With(d, [&] { mine.AddMoney(-2147483647 - 1); });
  h.With(d, [&] { mine.AddMoney(-2147483647 - 1); });
  EXPECT_EQ(mine.money.Value(), -2147483647 - 1);
}

TEST_F(Upgrades, TheDriveButtonsLeaveExactlyOneModeAndTorqueGoesUp) {
  Start(true);
  Press("Awd");
  PlayerData& mine = Record("Mine");
  EXPECT_TRUE(mine.isAllWheelDrive.Value());
  EXPECT_FALSE(mine.isFrontWheelDrive.Value());
  EXPECT_FALSE(mine.isRearWheelDrive.Value());
  Press("Rwd");
  EXPECT_FALSE(mine.isAllWheelDrive.Value());
  EXPECT_TRUE(mine.isRearWheelDrive.Value());
  Press("Torque");
  EXPECT_EQ(mine.motorTorque.Value(), 2000.0f);
  // Both records start alike, so the untouched one shows that a press added 500.
  EXPECT_EQ(Record("Theirs").motorTorque.Value(), 1500.0f);
}

TEST_F(Upgrades, AClientOwnersWritesAreRefusedByTheFramework) {
  Start(false);
  Touch("Mine");
  EXPECT_EQ(Record("Mine").money.Value(), 0);
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Replicated value: only the server may write it"));
}

TEST_F(Upgrades, WithoutANetworkedGameNothingIsOwnedAndNothingChanges) {
  h.LoadScene(d, "Map");
  h.Step();
  Touch("Mine");
  Press("Awd");
  EXPECT_NE(Harness::FindObject(d, "Pickup"), nullptr);
  EXPECT_EQ(Record("Mine").money.Value(), 0);
  EXPECT_FALSE(Record("Mine").isAllWheelDrive.Value());
  // No refusal in the log means that no write was even tried, unlike on a client.
  EXPECT_FALSE(d.Logs().Contains(LogLevel::Error, "Replicated value"));
}

}  // namespace
}  // namespace redline::testing
