// The terms gate as a player meets it: when the panel shows, what the tick box does to the
// agree button, what agreeing stores and where it leads, disagreeing, and a returning player.
#include "MenuFixture.h"
#include "core/Application.h"
#include "core/prefs/LocalPreferences.h"
#include "menus/TermsAndPolicyUI.h"
#include "ui/Button.h"
#include "ui/Toggle.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct TermsGate : MenuFixture {
  void Open(bool boxTicked = false) { Start(GateObjects(boxTicked)); }
  Button& Agree() { return *Find("agree")->GetComponent<Button>(); }
  bool AgreeEnabled() { return Agree().Interactable(); }
  // Taps an element of the panel where the player sees it.
  void Tap(const char* name) {
    h.With(*d, [&] {
      UiDriver ui(*d);
      ui.Tap(ui.CentreOf(*Find(name)));
    });
    h.Step();
  }
  LocalPreferences& Prefs() { return d->Preferences(); }
};

struct StoredCase {
  const char* name;
  int stored;  // -1: no key
  bool seesPanel;
};

class StoredAgreement : public TermsGate, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAgreement, DecidesBetweenThePanelAndMovingOn) {
  if (GetParam().stored >= 0) Prefs().SetInt("AgreedToTerms", GetParam().stored);
  Open();
  h.Step();  // the first frame
  Seconds(3 - kFrame);
  EXPECT_FALSE(PanelShown());
  Seconds(kFrame);
  EXPECT_EQ(PanelShown(), GetParam().seesPanel);
  Seconds(12 - kFrame);
  EXPECT_EQ(Scene(), "Start");
  Seconds(kFrame);
  if (GetParam().seesPanel) {
    Seconds(120);  // nothing times out for a player who has not agreed
    EXPECT_EQ(Scene(), "Start");
    EXPECT_TRUE(PanelShown());
  } else {
    EXPECT_EQ(Scene(), "MainScene");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredAgreement,
                         ::testing::Values(StoredCase{"NewPlayer", -1, true}, StoredCase{"Zero", 0, true},
                                           StoredCase{"Two", 2, true}, StoredCase{"Agreed", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermsGate, AgreeWorksOnlyWithTheBoxTickedThenStoresSavesAndMovesOnAndTheNextLaunchSkipsThePanel) {
  Open();
  Seconds(3.5f);
  ASSERT_TRUE(PanelShown());
  EXPECT_FALSE(AgreeEnabled());
  Tap("agree");
  EXPECT_EQ(Scene(), "Start");

  Tap("read");
  EXPECT_TRUE(AgreeEnabled());
  Tap("read");  // unticking takes it back
  EXPECT_FALSE(AgreeEnabled());
  Tap("read");
  const int saves = Prefs().SaveCount();
  Tap("agree");
  EXPECT_EQ(Scene(), "MainScene");
  EXPECT_EQ(Prefs().GetInt("AgreedToTerms"), 1);
  EXPECT_EQ(Prefs().SaveCount(), saves + 1);

  // Killed right after: the saved agreement holds on the next launch.
  d = &h.Relaunch(*d);
  Open();
  h.Step();
  Seconds(15 - kFrame);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Scene(), "Start");
  Seconds(kFrame);
  EXPECT_EQ(Scene(), "MainScene");
}

TEST_F(TermsGate, ABoxTickedInTheSceneLeavesAgreeDisabledUntilItChanges) {
  Open(/*boxTicked=*/true);
  Seconds(3.5f);
  EXPECT_TRUE(Find("read")->GetComponent<Toggle>()->IsOn());
  EXPECT_FALSE(AgreeEnabled());
  Tap("read");
  EXPECT_FALSE(AgreeEnabled());
  Tap("read");
  EXPECT_TRUE(AgreeEnabled());
}

TEST_F(TermsGate, DisagreeQuitsAndStoresNothing) {
  Open();
  Seconds(3.5f);
  Tap("disagree");
  EXPECT_TRUE(d->App().QuitRequested());
  EXPECT_FALSE(Prefs().HasKey("AgreedToTerms"));
  EXPECT_EQ(Scene(), "Start");
}

}  // namespace
}  // namespace redline::testing
