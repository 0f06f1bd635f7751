// The rank label and the win-gated button read their counts from the preferences; the data
// selector stores its default once per device.
#include <gtest/gtest.h>

#include <functional>

#include "core/prefs/LocalPreferences.h"
#include "garage/DefaultDataSelector.h"
#include "garage/GarageTypes.h"
#include "garage/RankDisplay.h"
#include "garage/WinRequirementButton.h"
#include "harness/Harness.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

// Gives each test a device and a Load that builds a scene from text and runs its first frame.
// Preferences are the shared state: tests write them before Load, because the components look at
// them on that frame, and read labels, logs or stored values afterwards.
struct WinsFixture : ::testing::Test {
  // The lambda is called on the spot, since the option has to be set before the harness is
  // constructed from it.
  Harness h{[] {
    HarnessOptions o;
    o.memoryPreferences = true;
    return o;
  }()};
  // A pointer, not a reference, because a relaunch hands back a device that has to replace this
  // one.
  Device* d = &h.AddDevice();

  WinsFixture() { RegisterGarageTypes(); }
  // Loaded, then one frame: the components' first frames have run.
  void Load(const std::string& objects, const std::function<void()>& beforeFirstFrame = {}) {
    h.AddSceneText("Menu", R"({"objects": [)" + objects + "]}");
    h.LoadScene(*d, "Menu");
    // The hook runs when the objects exist but no component has had a frame, the last moment to
    // see the scene as it was written.
    if (beforeFirstFrame) beforeFirstFrame();
    h.Step();
  }
  std::string Text(const char* object) { return Harness::FindObject(*d, object)->GetComponent<Label>()->Text(); }
};

struct RankCase {
  int wins;  // -1: no "Wins" stored
  const char* text;
};

struct Ranks : WinsFixture, ::testing::WithParamInterface<RankCase> {};

TEST_P(Ranks, TheLabelShowsTheStoredWinsAndTheirTitle) {
  // A case of -1 skips the write, so the label has to cope with a missing key and show 0.
  if (GetParam().wins >= 0) d->Preferences().SetInt("Wins", GetParam().wins);
  Load(R"({"name": "Rank", "components": [{"id": "l", "type": "Label"},
                                          {"type": "RankDisplay", "fields": {"rankText": {"component": "l"}}}]})");
  EXPECT_EQ(Text("Rank"), GetParam().text);
}

// The titles change at 1, 3, 5, 10 and 20 wins. Each threshold is tested together with the count
// just below it, such as 9 for Pro and 10 for Legend.
INSTANTIATE_TEST_SUITE_P(Wins, Ranks,
                         ::testing::Values(RankCase{-1, "Wins: 0\nRank: Beginner"}, RankCase{1, "Wins: 1\nRank: Rookie"},
                                           RankCase{2, "Wins: 2\nRank: Rookie"}, RankCase{3, "Wins: 3\nRank: Skilled"},
                                           RankCase{4, "Wins: 4\nRank: Skilled"}, RankCase{5, "Wins: 5\nRank: Pro"},
                                           RankCase{9, "Wins: 9\nRank: Pro"}, RankCase{10, "Wins: 10\nRank: Legend"},
                                           RankCase{19, "Wins: 19\nRank: Legend"},
                                           RankCase{20, "Wins: 20\nRank: Champion"}));

// A gated button on its own object (the button field unset), whose scene listener hides "Done".
std::string GatedButton(int requiredWins, const char* key = nullptr) {
  // Without a key the prefsKey field is left out altogether, so the component's own default stays
  // in force. With 3 and "Wins" the text reads "requiredWins": 3, "prefsKey": "Wins".
  return R"({"id": "done", "name": "Done"},
    {"id": "overlay", "name": "Overlay"},
    {"name": "Text", "components": [{"id": "t", "type": "Label"}]},
    {"name": "Gate", "components": [
      {"type": "Button", "fields": {"onClick": [
        {"target": {"object": "done"}, "component": "SceneObject", "method": "SetActive", "arg": false}]}},
      {"type": "WinRequirementButton", "fields": {"requiredWins": )" +
         std::to_string(requiredWins) + (key ? R"(, "prefsKey": ")" + std::string(key) + "\"" : std::string()) +
         R"(, "requirementText": {"component": "t"}, "lockedOverlay": {"object": "overlay"}}}]})";
}

// Keeps pointers to the two objects that get hidden, so their state can still be read afterwards.
// Each LoadGate replaces them.
struct GatedButtonTest : WinsFixture {
  SceneObject* done = nullptr;
  SceneObject* overlay = nullptr;
  void LoadGate(int requiredWins, const char* key = nullptr) {
    // Found while still active: a hidden object is not found by name.
    Load(GatedButton(requiredWins, key), [&] {
      done = Harness::FindObject(*d, "Done");
      overlay = Harness::FindObject(*d, "Overlay");
    });
  }
  // Searching by type is enough because the scene holds a single button.
  Button& Gate() { return *Harness::Find<Button>(*d); }
  WinRequirementButton& Gating() { return *Harness::Find<WinRequirementButton>(*d); }
  void Press() { h.With(*d, [&] { Gate().Press(); }); }
};

TEST_F(GatedButtonTest, WithTheDefaultKeyNothingWritesTheButtonStaysLockedEvenAfterBattlesWon) {
  // The 50 wins go under "Wins" while the gate reads "PlayerWins", so it counts 0 against a
  // requirement of 1.
  d->Preferences().SetInt("Wins", 50);
  LoadGate(1);
  EXPECT_EQ(Gating().prefsKey, "PlayerWins");
  EXPECT_FALSE(Gate().Interactable());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(Text("Text"), "Requires 1 Wins");
  Press();
  EXPECT_TRUE(done->ActiveSelf()) << "a locked button runs no listener";
  EXPECT_FALSE(d->Logs().Contains("Button clicked"));
}

TEST_F(GatedButtonTest, ReachingTheCountUnlocksOnlyAfterRefreshAndClicksThenRunBoth) {
  d->Preferences().SetInt("Wins", 2);
  LoadGate(3, "Wins");
  EXPECT_FALSE(Gate().Interactable());
  // Storing the third win and running a frame changes nothing; the gate reads the count again only
  // when RefreshWins is called.
  d->Preferences().SetInt("Wins", 3);
  h.Step();
  EXPECT_FALSE(Gate().Interactable()) << "read on the first frame only";
  h.With(*d, [&] { Gating().RefreshWins(); });
  EXPECT_TRUE(Gate().Interactable());
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(Text("Text"), "Unlocked!");
  Press();
  // The hidden object proves that the scene's listener ran, and the log line below proves the same
  // for the component's own.
  EXPECT_FALSE(done->ActiveSelf());
  EXPECT_TRUE(d->Logs().Contains("Button clicked: Requirement met! (3 wins)"));
}

TEST_F(GatedButtonTest, ARequirementOfZeroOrLessUnlocksWithNoWinsStored) {
  // With nothing stored the count is 0, which meets both 0 and -2. Each pass loads the scene
  // afresh.
  for (int required : {0, -2}) {
    LoadGate(required);
    EXPECT_TRUE(Gate().Interactable()) << required;
    EXPECT_FALSE(overlay->ActiveSelf()) << required;
  }
}

// The argument is pasted in as raw JSON, so an asset path must bring its own quotes and null must
// come without them.
std::string Selector(const char* defaultData) {
  return R"({"name": "Sel", "components": [{"type": "DefaultDataSelector", "fields": {"defaultData": )" +
         std::string(defaultData) + "}}]}";
}

TEST_F(WinsFixture, TheSelectorStoresItsDefaultOnceAndKeepsAStoredNameOverAnotherDefault) {
  Load(Selector(R"("cars/Coupe")"));
  // The last part of the asset path is what gets stored, not the whole path.
  EXPECT_EQ(d->Preferences().GetString("SelectedData"), "Coupe");
  EXPECT_TRUE(d->Logs().Contains("DefaultDataSelector: Default data 'Coupe' selected and saved."));

  // The relaunched device still has "Coupe" stored, so the scene's new default must not win.
  d = &h.Relaunch(*d);
  Load(Selector(R"("cars/Sedan")"));
  // Taken after the load, so the final comparison sees only saves made by the SetSelectedData
  // calls.
  const int saves = d->Preferences().SaveCount();
  EXPECT_TRUE(d->Logs().Contains("DefaultDataSelector: Data already selected: Coupe"));
  auto& selector = *Harness::Find<DefaultDataSelector>(*d);
  EXPECT_EQ(h.With(*d, [&] { return selector.GetSelectedData(); }), "Coupe");

  h.With(*d, [&] {
    selector.SetSelectedData({});
    EXPECT_EQ(selector.GetSelectedData(), "Coupe") << "an unset asset changes nothing";
    selector.SetSelectedData(selector.defaultData);
  });
  EXPECT_EQ(d->Preferences().GetString("SelectedData"), "Sedan");
  EXPECT_TRUE(d->Logs().Contains("DefaultDataSelector: Data changed to 'Sedan'"));
  EXPECT_GT(d->Preferences().SaveCount(), saves);
}

TEST_F(WinsFixture, WithNoDefaultTheSelectorStoresNothingAndReadsEmpty) {
  Load(Selector("null"));
  // Checking for the key matters here, because reading a missing name gives the same empty string
  // as reading a stored empty one.
  EXPECT_FALSE(d->Preferences().HasKey("SelectedData"));
  EXPECT_TRUE(d->Logs().Contains("DefaultDataSelector: Data already selected: "));
  EXPECT_EQ(h.With(*d, [&] { return Harness::Find<DefaultDataSelector>(*d)->GetSelectedData(); }), "");
}

}  // namespace
}  // namespace redline::testing
