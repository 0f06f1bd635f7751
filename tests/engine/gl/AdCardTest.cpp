// The test-mode ad card in the window, driven through SDL mouse events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowFixture.h"
#include "ads/AdToolkit.h"
#include "core/Time.h"
#include "render/gl/AdCard.h"
#include "ui/Button.h"

namespace redline::testing {
namespace {

// Records the callbacks as short strings in the order they arrive. Tests compare the whole list,
// so an extra, missing or misplaced event fails as well.
struct ShowLog : AdShowListener {
  void OnAdShowFailure(const std::string&, AdShowError error, const std::string&) override {
    events.push_back(std::string("failure ") + AdResultName(error));
  }
  void OnAdShowStart(const std::string&) override { events.push_back("start"); }
  void OnAdShowClick(const std::string&) override { events.push_back("click"); }
  void OnAdShowComplete(const std::string&, AdShowCompletionState state) override {
    events.push_back(std::string("complete ") + AdResultName(state));
  }
  std::vector<std::string> events;
};

// Sets up an initialized ad toolkit with one placement and a game button underneath the card's
// area. Toolkit calls go through h.With so that they run for device d, and the Steps after them
// let the frames that deliver the results go by.
struct AdCardTest : WindowFixture {
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the setup
    // would go on without a usable window.
    if (IsSkipped()) return;
    // The device receives ownership; card only points at the system and must not be used once the
    // device has let go of it.
    card = &d.AddSystem(std::make_unique<AdCard>(d));
    AdToolkit& ads = AdToolkit::Of(d);
    ads.Provider().AddPlacement("Interstitial");
    h.With(d, [&] { ads.Initialize("game", true); });
    Step(2);
    // A game button where the card's body will be.
    SceneObject& play = Panel("Play", 200, 150, 200, 80, Color::Red());
    h.With(d, [&] { play.AddComponent<Button>().onClick.AddListener([this] { ++gameClicks; }); });
  }
  // Load gets an empty weak pointer because no test here needs its result, and frames run before
  // Show so that the load can finish.
  void StartShow() {
    h.With(d, [&] { AdToolkit::Of(d).Load("Interstitial", std::weak_ptr<AdLoadListener>()); });
    Step(2);
    h.With(d, [&] { AdToolkit::Of(d).Show("Interstitial", log); });
    Step(2);
  }
  // Press and release go into separate frames, as a real click would. Coordinates count from the
  // bottom left of the window.
  void Click(int x, int y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), x, y);
    Step();
    PushMouse(SDL_MOUSEBUTTONUP, window->Id(), x, y);
    Step(2);  // the answer comes out of the next frame's pump
  }

  AdCard* card = nullptr;
  std::shared_ptr<ShowLog> log = std::make_shared<ShowLog>();
  int gameClicks = 0;
};

TEST_F(AdCardTest, AShowCoversTheScreenTakesThePressesAndSkipEndsItSkipped) {
  EXPECT_FALSE(card->IsOpen());
  StartShow();
  ASSERT_TRUE(card->IsOpen());
  EXPECT_EQ(log->events, std::vector<std::string>{"start"});
  EXPECT_EQ(card->CountdownText(), "Ad ends in 5");
  // One picture serves all the color checks. The points near two opposite corners show that the
  // card fills the screen, and the middle one lies where the red game button would otherwise be
  // seen.
  const Screenshot shot = Shot();
  for (auto [x, y] : {std::pair{3, 3}, std::pair{300, 190}, std::pair{636, 356}})
    EXPECT_TRUE(Near(shot.At(x, y), Color(0.07f, 0.08f, 0.11f))) << "the card at " << x << ", " << y;
  EXPECT_GT(shot.At(640 - 24 - 80, 24 + 40).r, 0.85f) << "the light Skip button at the bottom right";

  Click(300, 190);  // over the game's button, under the card
  EXPECT_EQ(gameClicks, 0) << "the card takes the press";
  EXPECT_EQ(log->events, (std::vector<std::string>{"start", "click"}));
  EXPECT_TRUE(card->IsOpen()) << "a click on the ad does not end it";

  Click(640 - 24 - 80, 24 + 28);
  EXPECT_EQ(log->events, (std::vector<std::string>{"start", "click", "complete Skipped"}));
  EXPECT_FALSE(card->IsOpen());
  EXPECT_FALSE(AdToolkit::Of(d).Provider().IsShowing());
  EXPECT_TRUE(Near(Shot().At(300, 190), Color::Red())) << "the game shows again";
  // The same click now reaches the game, which proves that the earlier count of zero was the
  // card's doing and not a misplaced click.
  Click(300, 190);
  EXPECT_EQ(gameClicks, 1);
}

// A time scale of zero stops game time, so only a countdown on unscaled time can move. Frames of
// 0.25 s add up without rounding error: one frame of the open card inside StartShow plus three
// more make 1 s, fifteen more make 4.75 s, and the next reaches exactly 5. The text rounds the
// remaining time up, so 0.25 s left still shows 1.
TEST_F(AdCardTest, TheCountdownRunsOnRealTimeAndCompletesTheShowEvenWhileTheGameIsPaused) {
  h.With(d, [] { Time::SetScale(0.0f); });
  h.SetFrameTime(0.25f);
  StartShow();
  ASSERT_TRUE(card->IsOpen());
  Step(3);  // a second since it opened
  EXPECT_EQ(card->CountdownText(), "Ad ends in 4");
  Step(15);  // 4.75 s
  EXPECT_TRUE(card->IsOpen());
  EXPECT_EQ(card->CountdownText(), "Ad ends in 1");
  Step();
  EXPECT_FALSE(card->IsOpen()) << "closed at five seconds";
  // One more frame passes after the card closes before the log is read, so that the completion can
  // reach the listener.
  Step();
  EXPECT_EQ(log->events, (std::vector<std::string>{"start", "complete Completed"}));
  // The next show gets a fresh card with the whole countdown.
  StartShow();
  EXPECT_TRUE(card->IsOpen());
  EXPECT_EQ(card->CountdownText(), "Ad ends in 5");
}

}  // namespace
}  // namespace redline::testing
