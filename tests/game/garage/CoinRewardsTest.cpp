// Coin pickups on triggers and the daily reward tiles, paying through the hub's AddCoins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoinsFixture.h"
#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/Culture.h"
#include "garage/CarManager.h"
#include "garage/CoinRewardOnTouch.h"
#include "garage/CoinTriggerreward.h"
#include "garage/DailyRewardElement.h"
#include "garage/GarageTypes.h"
#include "harness/Harness.h"
#include "online/services/FakePlayerServices.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace redline::testing {
namespace {

// Checks what coin pickups and daily tiles pay into the hub, and when they refuse. Pickup tests
// build a scene from small JSON pieces, deliver a trigger entry by hand and read the hub's coins
// and the log. The hub multiplies what it is given and raises that multiplier after each payout,
// so expected totals combine the pickup's growth with the hub's. Daily tiles share one draw in the
// preferences, so their tests restart the device and move its clock to see the draw kept or made
// again.
std::string Collider(const std::string& name, const std::string& tag = "") {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [{"type": "BoxCollider"}]})";
}

// Each pickup made here is named "Pickup", the name Enter looks for by default. A scene with two
// of them has to find its colliders another way.
std::string Pickup(const std::string& type, const std::string& fields = "{}") {
  return R"({"name": "Pickup", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": ")" + type + R"(", "fields": )" + fields + "}]}";
}

TEST_F(CoinsFixture, ATouchPickupRefusesInTheFirstSecondThenPaysGrowingAmountsOncePerCooldown) {
  // Racer and Walker carry the two tags that are accepted, Car and Player. Crate carries neither
  // and must be turned away for that, not for the cooldown.
  Load(Pickup("CoinRewardOnTouch") + "," + Collider("Racer", "Car") + "," + Collider("Walker", "Player") + "," +
       Collider("Crate", "Untagged"));
  Enter("Racer");
  EXPECT_TRUE(d->Logs().Contains("⏳ Cooldown active. No reward yet."));
  EXPECT_EQ(Coins(), 0);

  // Four steps of 0.25 s make up the one-second cooldown.
  h.Step(4);
  Enter("Crate");
  EXPECT_TRUE(d->Logs().Contains("❌ Object Crate is not an allowed collector."));
  EXPECT_EQ(Coins(), 0);

  // 100, 110, 120 passed to the hub, whose multiplier grows from 1 by 0.2 a payout.
  Enter("Racer");
  EXPECT_TRUE(d->Logs().Contains("💰 Gave 100 coins to Racer. Total Coins = 100"));
  Enter("Walker");
  EXPECT_EQ(Coins(), 100) << "within the cooldown";
  h.Step(4);
  Enter("Walker");
  // 110 times the multiplier of 1.2 is 132, on top of the first 100. The third payout is 120 * 1.4
  // = 168.
  EXPECT_TRUE(d->Logs().Contains("💰 Gave 110 coins to Walker. Total Coins = 232"));
  h.Step(4);
  Enter("Racer");
  EXPECT_EQ(Coins(), 232 + 168);
  EXPECT_EQ(Harness::Find<CoinRewardOnTouch>(*d)->CurrentReward(), 130);
}

TEST_F(CoinsFixture, WithoutAHubAPayoutIsLostButStillGrowsAndStartsTheCooldown) {
  Load(Pickup("CoinRewardOnTouch") + "," + Pickup("CoinTriggerreward", R"({"allowedCars": ["SedanCar"]})") + "," +
           Collider("SedanCar(Copy)", "Car"),
       false);
  h.Step(4);
  h.With(*d, [&] {
    auto& world = PhysicsWorld::Of(*d);
    // Both pickups have the same name, so the loop picks them out by their trigger flag and sends
    // the car into each.
    for (BoxCollider* pickup : d->GetWorld().FindComponents<BoxCollider>(true))
      if (pickup->isTrigger) world.DeliverTrigger(PhysicsWorld::Phase::Enter, *pickup, ColliderOf("SedanCar(Copy)"));
  });
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene."));
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Warning, "CarManager instance not found!"));
  // The reward went from 100 to 110 although nobody was paid.
  EXPECT_EQ(Harness::Find<CoinRewardOnTouch>(*d)->CurrentReward(), 110);
}

TEST_F(CoinsFixture, ACarPickupPaysOnlyCarsMadeFromItsTemplatesTestingTheCollidersOwnObject) {
  // The null entry in the list must be skipped without stopping the search, as the template that
  // matches comes after it.
  Load(Pickup("CoinTriggerreward", R"({"baseCoinReward": 100, "allowedCars": [null, "SedanCar"]})") + "," +
       R"json({"name": "SedanCar(Copy)", "components": [{"type": "BoxCollider"}],
           "children": [{"name": "Wheel", "components": [{"type": "BoxCollider"}]}]},)json" +
       Collider("CoupeCar(Copy)", "Car"));
  h.With(*d, [&] {
    SceneObject* car = Harness::FindObject(*d, "SedanCar(Copy)");
    // Only the name of the object that holds the collider is tested. "Wheel" does not match, even
    // though its parent would.
    PhysicsWorld::Of(*d).DeliverTrigger(PhysicsWorld::Phase::Enter, ColliderOf("Pickup"),
                                        *car->FindChild("Wheel")->GetComponent<BoxCollider>());
  });
  // The Car tag does not help here: this pickup goes by the template name.
  Enter("CoupeCar(Copy)");
  EXPECT_EQ(Coins(), 0) << "a wheel of an allowed car, and another template's car";

  Enter("SedanCar(Copy)");  // pays at once: no cooldown before the first payout
  EXPECT_TRUE(d->Logs().Contains("🎉 Coin Trigger Activated! Added 100 coins. Total Coins = 100"));
  Enter("SedanCar(Copy)");
  EXPECT_EQ(Coins(), 100) << "within the cooldown, silently";
  EXPECT_EQ(d->Logs().Count(LogLevel::Info, "Coin Trigger"), 1);
  h.Step(8);
  Enter("SedanCar(Copy)");
  // The reward grew by 5 percent from 100 to 105, and 105 * 1.2 = 126.
  EXPECT_EQ(Coins(), 100 + 126) << "105 times the grown multiplier of 1.2";
}

TEST_F(CoinsFixture, ATouchPickupsGrowingPayoutSaturatesAndKeepsPaying) {
  // 2147483640 + 10 would pass the int32 limit, so the next reward stops at 2147483647. With no
  // cooldown the two entries can follow each other directly.
  Load(Pickup("CoinRewardOnTouch", R"({"baseCoinReward": 2147483640, "rewardIncrease": 10, "cooldown": 0})") + "," +
       Collider("Racer", "Car"));
  Enter("Racer");
  EXPECT_EQ(Harness::Find<CoinRewardOnTouch>(*d)->CurrentReward(), 2147483647);
  Enter("Racer");
  EXPECT_EQ(Harness::Find<CoinRewardOnTouch>(*d)->CurrentReward(), 2147483647);
  EXPECT_EQ(d->Logs().Count(LogLevel::Info, "💰 Gave 2147483647 coins to Racer."), 1) << "the grown payout still pays";
  // The hub's total saturates as well: it already held 2147483640 before the second payout.
  EXPECT_EQ(Coins(), 2147483647);
}

TEST(CoinTriggerGrowth, GrowsInFloatArithmeticRoundingHalvesToEven) {
  struct Case {
    int base;
    std::vector<int> payouts;
  };
  // 10 grows to 10.5, which rounds to the even 10, so a base of 10 stays there. 110 * 1.05 would
  // be 115.5 and round to 116, but the float product falls just short and gives 115.
  for (const Case& c : {Case{10, {10, 10, 10, 10}}, Case{100, {100, 105, 110, 115, 121, 127}},
                        Case{20, {20, 21, 22, 23}}}) {
    std::vector<int> got{c.base};
    while (got.size() < c.payouts.size()) got.push_back(CoinTriggerreward::NextReward(got.back(), 0.05f));
    EXPECT_EQ(got, c.payouts) << "base " << c.base;
  }
}

// --- daily rewards -----------------------------------------------------------------------------

std::string TileObject(const std::string& name) {
  // The ids belong to components, not objects, and start with the tile's name so that several
  // tiles can share a scene without clashing.
  return R"({"name": ")" + name + R"(", "components": [{"id": ")" + name + R"(img", "type": "Image"},
      {"id": ")" + name + R"(btn", "type": "Button"},
      {"type": "DailyRewardElement", "fields": {"panelImage": {"component": ")" + name +
         R"(img"}, "claimButton": {"component": ")" + name + R"(btn"}}}]})";
}

// The order of names matches the stored list "Day1|Day2|Day3", so the stored random index can be
// used directly on names. That lets the tests check the draw without knowing which tile it picks.
struct DailyRewards : CoinsFixture {
  const std::vector<std::string> names{"Day1", "Day2", "Day3"};
  void ShowPanel() { Load(TileObject("Day1") + "," + TileObject("Day2") + "," + TileObject("Day3")); }
  DailyRewardElement& Tile(const std::string& name) {
    return *Harness::FindObject(*d, name)->GetComponent<DailyRewardElement>();
  }
  std::vector<std::string> Claimable() {
    std::vector<std::string> out;
    for (const auto& n : names)
      if (Tile(n).IsClaimable()) out.push_back(n);
    return out;
  }
  LocalPreferences& Prefs() { return d->Preferences(); }
  // Moves only the clock. The tests then launch and show the panel again so that the tiles look at
  // the new date.
  void NextDay() { h.Clock().Advance(TimeSpan::FromHours(24)); }
};

TEST_F(DailyRewards, APanelShowsExactlyOneClaimableTileAndAClaimPaysAndGreysItAtOnce) {
  ShowPanel();
  EXPECT_EQ(Prefs().GetString("DailyReward_AllElements"), "Day1|Day2|Day3");
  const std::vector<std::string> claimable = Claimable();
  ASSERT_EQ(claimable.size(), 1u);
  DailyRewardElement& tile = Tile(claimable[0]);
  // The claimable tile has to be the one the stored index points to.
  EXPECT_EQ(names.at(Prefs().GetInt("DailyReward_RandomIndex")), claimable[0]);
  EXPECT_EQ(tile.panelImage->GetColor(), tile.activeColor);
  for (const auto& n : names)
    EXPECT_EQ(Tile(n).claimButton->Interactable(), n == claimable[0]) << n;

  h.With(*d, [&] { tile.claimButton->Press(); });
  EXPECT_TRUE(d->Logs().Contains("🎁 Claimed 10 coins! Total Coins = 10"));
  EXPECT_EQ(Prefs().GetInt(tile.ElementKey() + "_Claimed"), 1);
  EXPECT_FALSE(tile.IsClaimable());
  EXPECT_EQ(tile.panelImage->GetColor(), tile.inactiveColor);
  EXPECT_FALSE(tile.claimButton->Interactable());
}

TEST_F(DailyRewards, AClaimedTileStaysGreyAllDayAndTheNextDayDrawsOnceForTheWholePanel) {
  ShowPanel();
  const std::string first = Claimable().at(0);
  // Calls the claim directly instead of pressing the button, since this test is about the stored
  // day rather than the click.
  h.With(*d, [&] { Tile(first).ClaimReward(); });
  Launch();
  ShowPanel();
  // If the panel drew again on the same day, another tile could become claimable and pay a second
  // time.
  EXPECT_TRUE(Claimable().empty()) << "claimed today, and the draw stands";

  NextDay();
  Launch();
  ShowPanel();
  const std::vector<std::string> today = Claimable();
  ASSERT_EQ(today.size(), 1u) << "one draw for the panel, not one per tile";
  // The new day clears the old claim and renews the date even if this tile is not the one drawn.
  EXPECT_EQ(Prefs().GetInt("DailyReward_" + first + "_Claimed"), 0);
  EXPECT_EQ(Prefs().GetString("DailyReward_" + first + "_Date"), "3/15/2026 12:00:00 PM");
  Launch();
  ShowPanel();
  EXPECT_EQ(Claimable(), today) << "the same tile when the panel shows again that day";
}

TEST_F(DailyRewards, ADateRecordUnreadableInTheCurrentCultureIsANewDay) {
  ShowPanel();
  const std::string first = Claimable().at(0);
  h.With(*d, [&] { Tile(first).ClaimReward(); });
  Launch();
  // The stored "3/14/2026 12:00:00 PM" does not parse as a German date, where the day comes first
  // and 14 cannot be a month. The tile therefore starts a new day and writes the date again in the
  // new form, although the clock is still on the same day.
  d->SetCulture(*Culture::Find("de-DE"));
  ShowPanel();
  EXPECT_EQ(Prefs().GetString("DailyReward_" + first + "_Date"), "14.03.2026 12:00:00");
  EXPECT_EQ(Prefs().GetInt("DailyReward_" + first + "_Claimed"), 0);
  EXPECT_EQ(Claimable().size(), 1u);
}

TEST_F(DailyRewards, AClaimDuringTheHubsLoadIsStoredWithItsCoinsWhenTheLoadAnswers) {
  FakePlayerServices& services = *d->FindSystem<FakePlayerServices>();
  services.SetSignedIn("player");
  services.Script(FakeOperation::LoadAllEntries, FakeReply::Manual());
  // With a single tile the draw can only land on it, so the test knows which button to press.
  Load(TileObject("Day1"));
  DailyRewardElement& tile = Tile("Day1");
  h.With(*d, [&] { tile.claimButton->Press(); });
  EXPECT_FALSE(tile.IsClaimable()) << "one claim while the coins wait";
  // The tile is already closed to further claims, but the mark waits for the coins. If the app
  // ended now, neither would be stored.
  EXPECT_NE(Prefs().GetInt(tile.ElementKey() + "_Claimed"), 1);
  // Answers the load that was held back. The step after it lets the hub finish and store the coins
  // and the claim.
  services.Release(services.Pending(FakeOperation::LoadAllEntries).at(0));
  h.Step();
  EXPECT_EQ(Coins(), 10);
  EXPECT_EQ(Prefs().GetInt(tile.ElementKey() + "_Claimed"), 1);
  EXPECT_EQ(Prefs().GetInt("Coins"), 10);
}

TEST_F(DailyRewards, WithoutAHubAClaimIsRefusedAndTheTileStaysClaimable) {
  Load(TileObject("Day1"), false);
  DailyRewardElement& tile = Tile("Day1");
  ASSERT_TRUE(tile.IsClaimable());
  h.With(*d, [&] { tile.claimButton->Press(); });
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene."));
  // A missing key and a stored value other than 1 both count as not claimed.
  EXPECT_FALSE(Prefs().HasKey(tile.ElementKey() + "_Claimed") && Prefs().GetInt(tile.ElementKey() + "_Claimed") == 1);
  EXPECT_TRUE(tile.IsClaimable());
}

TEST_F(DailyRewards, DevResetDropsTheTilesDayAndTheDrawAndDrawsAgain) {
  ShowPanel();
  const std::string first = Claimable().at(0);
  h.With(*d, [&] {
    Tile(first).ClaimReward();
    Tile(first).DevReset();
  });
  EXPECT_TRUE(d->Logs().Contains("🛠️ Daily reward element reset (dev)."));
  EXPECT_TRUE(Prefs().HasKey("DailyReward_RandomIndex"));
  EXPECT_EQ(Prefs().GetString("DailyReward_AllElements"), "Day1|Day2|Day3");
  EXPECT_EQ(Prefs().GetInt("DailyReward_" + first + "_Claimed"), 0);
  // The new draw is random and may pick the same tile again, so the check compares with the stored
  // index instead of expecting a fixed result.
  EXPECT_EQ(Tile(first).IsClaimable(), names.at(Prefs().GetInt("DailyReward_RandomIndex")) == first);
}

}  // namespace
}  // namespace redline::testing
