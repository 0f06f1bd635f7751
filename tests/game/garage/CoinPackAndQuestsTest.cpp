// The coin pack panel (its 24-hour lock on the stored local time, the price by language, the
// fades) and the quest panel (stored progress, one claim, progress by name, the reset).
#include <gtest/gtest.h>

#include <string>

#include "CoinsFixture.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/Culture.h"
#include "garage/CoinPurchaseUI.h"
#include "garage/QuestProgress.h"
#include "garage/SimpleQuestSystemInspectorUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"

namespace redline::testing {
namespace {

// Drives the coin pack panel and the quest panel through scenes written as JSON, on a device whose
// clock the tests move by hand. Both fixtures load their panel beside the hub from CoinsFixture,
// press the real buttons and then check coins, labels, logs and stored preferences. What must
// survive a restart goes through the preferences: a test calls Launch, loads the scene again and
// sees what the panel makes of the stored values. Coins and the record of a purchase or claim are
// checked together, since a panel may store its record only when the hub takes the coins.
constexpr const char* kPackPanel = R"({"name": "Pack", "components": [{"type": "CoinPurchaseUI", "fields": {
      "panel": {"object": "panel"}, "coinAmountText": {"object": "amount"}, "priceText": {"object": "price"},
      "buyButton": {"object": "buy"}, "cancelButton": {"object": "cancel"}}}]},
    {"id": "panel", "name": "Panel", "components": [{"type": "PanelGroup"}]},
    {"id": "amount", "name": "Amount", "components": [{"type": "Label"}]},
    {"id": "price", "name": "Price", "components": [{"type": "Label"}]},
    {"id": "buy", "name": "Buy", "components": [{"type": "Button"}]},
    {"id": "cancel", "name": "Cancel", "components": [{"type": "Button"}]})";

struct CoinPack : CoinsFixture {
  SceneObject* panel = nullptr;
  // Has to run again after each Launch, because panel points into the scene of the device that was
  // running before.
  void ShowScene(bool withHub = true) {
    Load(kPackPanel, withHub);
    // Taken from the component's field, so the tests can go on reading the panel object while it
    // is inactive.
    panel = Pack().panel.Get();
  }
  CoinPurchaseUI& Pack() { return *Harness::Find<CoinPurchaseUI>(*d); }
  std::string Text(const char* object) { return Harness::FindObject(*d, object)->GetComponent<Label>()->Text(); }
  float Alpha() { return panel->GetComponent<PanelGroup>()->alpha; }
  void Open(int coins = 100, float usd = 0.99f, float inr = 79.0f) {
    h.With(*d, [&] { Pack().OpenPanel(coins, usd, inr, "WELCOME"); });
  }
  void Press(const char* button) {
    h.With(*d, [&] { Harness::FindObject(*d, button)->GetComponent<Button>()->Press(); });
  }
  // Counts refusals since the device was last launched or added, so tests compare totals: a number
  // that stays the same means the last opening was let through.
  int Refusals() { return d->Logs().Count(LogLevel::Info, "❌ You must wait before purchasing again!"); }
};

TEST_F(CoinPack, TheFirstPackOpensFadesInBuysAndFadesOutThenWaitsADayAcrossRestarts) {
  ShowScene();
  EXPECT_FALSE(panel->ActiveSelf()) << "hidden at creation";
  Open();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Text("Amount"), "100 Coins");
  EXPECT_EQ(Text("Price"), "$0.99");
  // One step is 0.25 s and the fade lasts 0.3 s, so alpha is already about 0.83 before any further
  // frame runs.
  EXPECT_NEAR(Alpha(), 0.25f / 0.3f, 1e-5f) << "the fade's first step runs as it starts";
  h.Step(2);
  EXPECT_EQ(Alpha(), 1.0f);

  Press("Buy");
  EXPECT_TRUE(d->Logs().Contains("🛒 Buying 100 coins for $0.99"));
  EXPECT_TRUE(d->Logs().Contains("✅ Coins added! Total Coins = 100"));
  EXPECT_EQ(d->Preferences().GetString("LastCoinPurchase"), "3/14/2026 12:00:00 PM");
  h.Step(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Alpha(), 0.0f);

  // 82800 + 3540 + 24 = 86364 seconds, 36 short of a full day. The 36 seconds added further down
  // reach exactly 24 hours, where the lock opens.
  h.Clock().Advance(TimeSpan::FromSeconds(23 * 3600 + 59 * 60 + 24));  // 23.99 hours
  Launch();
  ShowScene();
  Open();
  EXPECT_EQ(Refusals(), 1);
  EXPECT_FALSE(panel->ActiveSelf());
  h.Clock().Advance(TimeSpan::FromSeconds(36));
  Open();
  EXPECT_TRUE(panel->ActiveSelf()) << "at 24.0 hours";
}

TEST_F(CoinPack, AClockSetBackBeforeThePurchaseWaitsUntilADayPastTheStoredTime) {
  ShowScene();
  Open();
  Press("Buy");
  // With the purchase at T, the openings come at T-48h, T+23h and T+24h. The first two are refused
  // and the third is not, so a negative elapsed time counts as still waiting.
  h.Clock().Advance(TimeSpan::FromHours(-48));
  Open();
  h.Clock().Advance(TimeSpan::FromHours(71));
  Open();
  EXPECT_EQ(Refusals(), 2);
  h.Clock().Advance(TimeSpan::FromHours(1));
  Open();
  EXPECT_EQ(Refusals(), 2);
}

TEST_F(CoinPack, OneOpeningBuysOncePacksReplaceEachOtherAndClicksDuringTheFadeOutBuyNothing) {
  ShowScene();
  Open(50, 1.99f, 149.0f);
  Press("Buy");
  h.Clock().Advance(TimeSpan::FromMinutes(1));
  // This press comes a minute after the purchase and during the fade out. Had it bought again, the
  // coins would be higher and the stored time would read 12:01.
  Press("Buy");
  h.Step();
  Press("Buy");
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(d->Logs().Count(LogLevel::Info, "🛒 Buying 50 coins for $1.99"), 1);
  EXPECT_EQ(d->Preferences().GetString("LastCoinPurchase"), "3/14/2026 12:00:00 PM");

  h.Clock().Advance(TimeSpan::FromHours(24));
  Open(20, 0.5f, 40.0f);
  Press("Buy");
  // The first payout raised the hub's multiplier from 1 to 1.2, so 20 coins become 24.
  EXPECT_EQ(Coins(), 50 + 24) << "the next opening's pack, with the hub's grown multiplier";
}

TEST_F(CoinPack, APurchaseDuringTheHubsLoadIsStoredWithItsCoinsOrNotAtAll) {
  FakePlayerServices& services = *d->FindSystem<FakePlayerServices>();
  services.SetSignedIn("player");
  // The manual reply leaves the cloud load unanswered, which keeps the hub not ready for as long
  // as the test wants.
  services.Script(FakeOperation::LoadAllEntries, FakeReply::Manual());
  ShowScene();
  ASSERT_FALSE(h.With(*d, [] { return CarManager::Instance()->IsReady(); }));
  Open();
  Press("Buy");
  EXPECT_FALSE(d->Preferences().HasKey("LastCoinPurchase")) << "not before its coins are";
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(d->Preferences().GetInt("Coins", -1), -1);

  // Launch scripts the services anew with nobody signed in, so this time the hub is ready at once
  // and the purchase is stored straight away.
  Launch();  // killed before the load answered: the pack is still on offer
  ShowScene();
  Open();
  EXPECT_EQ(Refusals(), 0);
  Press("Buy");
  Launch();  // killed right after a purchase on a ready hub: both were stored
  EXPECT_EQ(d->Preferences().GetInt("Coins"), 100);
  EXPECT_TRUE(d->Preferences().HasKey("LastCoinPurchase"));
}

TEST_F(CoinPack, WithoutAHubABuyIsRefusedAndThePackStaysOnOffer) {
  ShowScene(false);
  Open();
  Press("Buy");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene."));
  EXPECT_FALSE(d->Logs().Contains("Coins added"));
  EXPECT_FALSE(d->Preferences().HasKey("LastCoinPurchase"));
  h.Step(3);
  // Opening again without a refusal shows that the failed buy did not start the 24-hour lock.
  Open();
  EXPECT_EQ(Refusals(), 0);
}

TEST_F(CoinPack, CancelFadesOutAndStoresNothing) {
  ShowScene();
  Open();
  h.Step();
  // The press comes after one more step, when the fade in has reached full alpha, so this is a
  // fade out from a fully shown panel.
  Press("Cancel");
  h.Step(2);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(d->Preferences().HasKey("LastCoinPurchase"));
}

TEST_F(CoinPack, ThePriceIsInRupeesForHindiAndInDollarsInTheCulturesNumbersOtherwise) {
  ShowScene();
  // No pack is opened here, so 79 and 0.99 are the prices the component holds before OpenPanel
  // gives it others. German changes only the decimal sign, not the currency.
  for (const auto& [culture, price] : {std::pair{"hi-IN", "₹79"}, std::pair{"en-US", "$0.99"}, std::pair{"de-DE", "$0,99"}}) {
    d->SetCulture(*Culture::Find(culture));
    EXPECT_EQ(h.With(*d, [&] { return Pack().GetPriceForCurrentRegion(); }), price) << culture;
  }
}

// --- quests --------------------------------------------------------------------------------------

std::string QuestPanel() {
  // Each letter gives three objects. The lower-case ids such as "aimg" are what the quest fields
  // refer to, while the names such as "aImg" are what the tests look up.
  const auto widgets = [](const std::string& n) {
    return R"({"id": ")" + n + R"(img", "name": ")" + n + R"(Img", "components": [{"type": "Image"}]},
        {"id": ")" + n + R"(txt", "name": ")" + n + R"(Text", "components": [{"type": "Label"}]},
        {"id": ")" + n + R"(btn", "name": ")" + n + R"(Button", "components": [{"type": "Button"}]})";
  };
  // The reward is left out of the fields, so a claim pays the component's default, which the tests
  // see as 10 coins.
  const auto quest = [](const std::string& name, const std::string& n, int target) {
    return R"({"questName": ")" + name + R"(", "description": "Drive on", "targetAmount": )" + std::to_string(target) +
           R"(, "panelImage": {"object": ")" + n + R"(img"}, "questText": {"object": ")" + n +
           R"(txt"}, "claimButton": {"object": ")" + n + R"(btn"}})";
  };
  // Two quests share the name Laps, with targets 3 and 10, so that a test can tell which of them
  // progress by name reaches. They also share the stored keys, as those are built from the name.
  return widgets("a") + "," + widgets("b") + "," + widgets("c") +
         R"(, {"name": "Quests", "components": [{"type": "SimpleQuestSystemInspectorUI", "fields": {"quests": [)" +
         quest("Laps", "a", 3) + "," + quest("Crashes", "b", 5) + "," + quest("Laps", "c", 10) + "]}}]}";
}

struct Quests : CoinsFixture {
  void ShowPanel() { Load(QuestPanel()); }
  SimpleQuestSystemInspectorUI& Panel() { return *Harness::Find<SimpleQuestSystemInspectorUI>(*d); }
  std::string Text(const std::string& n) { return Harness::FindObject(*d, n + "Text")->GetComponent<Label>()->Text(); }
  Button& ClaimButton(const std::string& n) { return *Harness::FindObject(*d, n + "Button")->GetComponent<Button>(); }
  void Claim(const std::string& n) {
    h.With(*d, [&] { ClaimButton(n).Press(); });
  }
};

TEST_F(Quests, StoredProgressAtTheTargetIsClaimableOnceAndTheClaimPaysDimsAndMarksIt) {
  // Stored before the panel loads, because the panel reads its progress from the preferences when
  // it starts: 3 of 3 can be claimed, 2 of 5 cannot.
  d->Preferences().SetInt("QuestProgress_Laps", 3);
  d->Preferences().SetInt("QuestProgress_Crashes", 2);
  ShowPanel();
  EXPECT_EQ(Text("a"), "Laps\nDrive on\nProgress: 3/3");
  EXPECT_TRUE(ClaimButton("a").Interactable());
  EXPECT_FALSE(ClaimButton("b").Interactable());
  // Pressing a button that is not interactable must pay nothing.
  Claim("b");
  EXPECT_EQ(Coins(), 0);

  Claim("a");
  EXPECT_EQ(Coins(), 10);
  EXPECT_EQ(d->Preferences().GetInt("QuestClaimed_Laps"), 1);
  EXPECT_EQ(Text("a"), "Laps\nDrive on\nProgress: 3/3\n✅ Claimed");
  EXPECT_EQ(Harness::FindObject(*d, "aImg")->GetComponent<Image>()->GetColor().a, 0.5f);
  EXPECT_FALSE(ClaimButton("a").Interactable());
  h.With(*d, [&] { Panel().AddProgress("Laps", 1); });
  EXPECT_EQ(Text("a"), "Laps\nDrive on\nProgress: 3/3\n✅ Claimed") << "claimed is final";

  Launch();
  ShowPanel();
  EXPECT_FALSE(ClaimButton("a").Interactable()) << "the claim is stored";
  EXPECT_TRUE(Text("a").ends_with("\n✅ Claimed"));
}

TEST_F(Quests, ProgressByNameReachesTheFirstQuestOfThatNameCappedAtItsTargetAndMayFall) {
  ShowPanel();
  h.With(*d, [&] {
    Panel().AddProgress("Laps", 2);
    // Names are compared with their case, so "laps" reaches no quest, and neither does an unknown
    // name. The stored value stays 2.
    Panel().AddProgress("laps", 5);
    Panel().AddProgress("Nothing", 5);
  });
  EXPECT_EQ(d->Preferences().GetInt("QuestProgress_Laps"), 2);
  EXPECT_EQ(Text("c"), "Laps\nDrive on\nProgress: 0/10") << "the second quest of the name is not reached";
  // 2 + 7 = 9 is cut to the target of 3.
  h.With(*d, [&] { Panel().AddProgress("Laps", 7); });
  EXPECT_EQ(Text("a"), "Laps\nDrive on\nProgress: 3/3");
  // 3 - 5 = -2: the cap works only upwards, so progress can go below zero and the quest can no
  // longer be claimed.
  h.With(*d, [&] { Panel().AddProgress("Laps", -5); });
  EXPECT_EQ(d->Preferences().GetInt("QuestProgress_Laps"), -2);
  EXPECT_FALSE(ClaimButton("a").Interactable());
}

TEST_F(Quests, TheResetClearsEveryQuestAndItsStoredValues) {
  d->Preferences().SetInt("QuestProgress_Crashes", 5);
  d->Preferences().SetInt("QuestClaimed_Crashes", 1);
  ShowPanel();
  h.With(*d, [&] { Panel().ResetAllQuests(); });
  // The keys are removed rather than set to 0, so the preferences look as if the quest had never
  // been touched.
  EXPECT_FALSE(d->Preferences().HasKey("QuestProgress_Crashes"));
  EXPECT_FALSE(d->Preferences().HasKey("QuestClaimed_Crashes"));
  EXPECT_EQ(Text("b"), "Crashes\nDrive on\nProgress: 0/5");
  EXPECT_TRUE(d->Logs().Contains("✅ All quest progress and claimed state has been reset."));
}

TEST_F(Quests, WithoutAHubAClaimIsRefusedAndStaysOpen) {
  d->Preferences().SetInt("QuestProgress_Laps", 3);
  // Loads the panel without the hub. The claim must leave no mark, or the quest would count as
  // claimed with no coins paid.
  Load(QuestPanel(), false);
  Claim("a");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene."));
  EXPECT_FALSE(d->Preferences().HasKey("QuestClaimed_Laps"));
  EXPECT_TRUE(ClaimButton("a").Interactable());
}

TEST_F(Quests, ProgressSaturatesAtTheInt32Edges) {
  // The sum must not wrap before it is compared with the target: 2147483646 + 5 would turn
  // negative and slip under the cap. The lowest value is written as -2147483647 - 1 because
  // 2147483648 does not fit an int.
  const struct {
    std::int32_t stored, target, added, expected;
  } cases[] = {
      {2147483646, 2147483647, 5, 2147483647},
      {-2147483647, 10, -5, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    d->Preferences().SetInt("QuestProgress_Crashes", c.stored);
    // A scene name for each case, so the panel is built afresh and reads the progress stored just
    // above.
    const std::string scene = "Edge" + std::to_string(c.stored);
    h.AddSceneText(scene, R"({"objects": [{"name": "Quests", "components": [{"type": "SimpleQuestSystemInspectorUI",
        "fields": {"quests": [{"questName": "Crashes", "targetAmount": )" + std::to_string(c.target) + "}]}}]}]}");
    h.LoadScene(*d, scene);
    h.Step();
    h.With(*d, [&] { Panel().AddProgress("Crashes", c.added); });
    EXPECT_EQ(d->Preferences().GetInt("QuestProgress_Crashes"), c.expected) << c.stored << " + " << c.added;
  }
}

// What play earns away from the menu (a match, a visit) waits in the stored count, where the
// panel finds it; while a panel is live it takes the progress itself, capped at the target.
TEST_F(Quests, ProgressEarnedAwayFromThePanelIsStoredUntilClaimedAndALivePanelTakesItCapped) {
  // The component adds 2 when it starts, the call below adds 2 more and the call with 0 adds
  // nothing, which makes 4.
  Load(R"({"name": "Garage", "components": [{"type": "QuestProgressOnStart", "fields": {"questName": "Laps", "amount": 2}}]})");
  h.Step();
  h.With(*d, [&] { QuestProgress::Add(*d, "Laps", 2); QuestProgress::Add(*d, "Laps", 0); });
  EXPECT_EQ(d->Preferences().GetInt("QuestProgress_Laps"), 4) << "not capped: no panel knows the target";
  d->Preferences().SetInt("QuestClaimed_Crashes", 1);
  h.With(*d, [&] { QuestProgress::Add(*d, "Crashes", 1); });
  EXPECT_FALSE(d->Preferences().HasKey("QuestProgress_Crashes")) << "a claimed quest takes no more";

  // Clears the 4 so that the panel starts from 0. The 5 added next goes through the live panel and
  // is cut to 3, both on the label and in the store.
  d->Preferences().DeleteKey("QuestProgress_Laps");
  ShowPanel();
  h.With(*d, [&] { QuestProgress::Add(*d, "Laps", 5); });
  EXPECT_EQ(Text("a"), "Laps\nDrive on\nProgress: 3/3");
  EXPECT_EQ(d->Preferences().GetInt("QuestProgress_Laps"), 3);
}

TEST_F(Quests, ASecondPanelInTheSceneRemovesItself) {
  Load(QuestPanel() + R"(, {"name": "Extra", "components": [{"type": "SimpleQuestSystemInspectorUI"}]})");
  h.Step();
  EXPECT_EQ(Harness::FindObject(*d, "Extra"), nullptr);
  // The instance left must be the panel that holds the three quests, not the empty one that came
  // after it.
  EXPECT_EQ(h.With(*d, [] { return SimpleQuestSystemInspectorUI::Instance(); })->quests.size(), 3u);
}

}  // namespace
}  // namespace redline::testing
