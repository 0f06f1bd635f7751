// Every match mode of the shipped main menu, reached as players reach it: two players click
// the mode's button, wait out the master's countdown and play on in the mode's scene with no
// error on either device.
#include <string>

#include "E2eWorld.h"
#include "ads/AdToolkit.h"
#include "net/views/NetworkSystem.h"
#include "services/AdSettings.h"
#include "ui/Button.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Runs one scenario for each menu mode: two devices load the main menu, click the case's button,
// enter a room and must both end up in the case's scene. A ModeCase pairs the button's object name
// with the scene's name, which also names the generated test. Menu prepares a device, and the test
// body then drives both through one shared network world. The players take turns, so the first is
// already in a room when the second clicks.
struct ModeCase {
  const char* button;
  const char* scene;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.scene; }

struct Modes : E2eWorld, ::testing::WithParamInterface<ModeCase> {
  // The ad settings and the 1280 by 720 screen are in place before the scene loads, so whatever
  // the load creates can already find them.
  Device& Menu(const std::string& name, const std::string& car) {
    Device& d = Player(name, car);
    AdSettings::Install(AdToolkit::Of(d));
    UiEventSystem::Of(d).SetScreenSize({1280, 720});
    net.Devices().LoadScene(d, "MainMenu");
    return d;
  }
};

TEST_P(Modes, TwoPlayersClickTheModeAndPlayInItsScene) {
  Device& a = Menu("a", "Sedan");
  Device& b = Menu("b", "Coupe");
  for (Device* d : {&a, &b}) {
    ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(*d).Client().State() == ClientState::InLobby; }, 300))
        << d->Name() << " never reached the lobby";
    SceneObject* element = Harness::FindObject(*d, GetParam().button);
    ASSERT_NE(element, nullptr) << GetParam().button;
    Button& button = *element->GetComponent<Button>();
    EXPECT_TRUE(On(*d, [&] { return UiDriver(*d).Click(button); })) << GetParam().button << " is covered";
    ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(*d).Client().InRoom(); }, 100)) << d->Name();
  }
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == GetParam().scene && Scene(b) == GetParam().scene; }, 600))
      << "still in " << Scene(a) << " and " << Scene(b);
  // Keeps both devices running for 60 steps after arrival, so a scene left again or an error
  // logged soon after the switch still fails the checks below.
  net.Step(60);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Scene(*d), GetParam().scene) << d->Name();
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name();
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, Modes,
                         ::testing::Values(ModeCase{"FootballButton", "Football"}, ModeCase{"RaceButton", "Race"},
                                           ModeCase{"ChaseButton", "PoliceChase"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace redline::testing
