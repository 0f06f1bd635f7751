// The overlay the menu keeps across loads: the way out of a match by Escape or its button, and
// the message of a lost connection with the return to the menu it brings.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/SceneManager.h"
#include "core/TypeRegistry.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "input/InputSystem.h"
#include "multiplayer/ConnectionLostNotice.h"
#include "multiplayer/MatchExit.h"
#include "multiplayer/MultiplayerTypes.h"
#include "net/views/NetTypes.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Two devices share an in-process server: both load the menu scene written below, go into one
// room, and the room then moves to Arena, so the overlay tests begin inside a match. Input or a
// stopped device acts on A or B, frames are stepped until the scene or the connection changes, and
// the fixture's accessors read the overlay as it is at that moment. Order matters in the setup,
// because the overlay exists in MainMenu's text alone: a device must have shown the menu before
// Arena loads. The last test needs no device and checks the message table directly.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Overlay", "components": [
    {"type": "Canvas"},
    {"type": "ConnectionLostNotice", "fields": {"panel": {"object": "lost"}, "messageText": {"component": "lostText"}}},
    {"type": "MatchExit", "fields": {"exitButton": {"component": "exit"}, "matchScenes": ["Arena"]}}],
   "children": [
    {"id": "lost", "name": "LostPanel", "children": [
      {"name": "LostText", "components": [{"id": "lostText", "type": "Label"}]}]},
    {"name": "ExitButton", "active": false, "components": [
      {"type": "ScreenRect", "fields": {"anchorMin": [0.1, 0.8], "anchorMax": [0.1, 0.8], "sizeDelta": [140, 48]}},
      {"type": "Image"}, {"id": "exit", "type": "Button"}]}]}]})";

struct MatchOverlay : ::testing::Test {
  NetHarness net;
  Device* a = nullptr;
  Device* b = nullptr;

  MatchOverlay() {
    RegisterAllTypes();
    RegisterNetTypes();
    RegisterMultiplayerTypes();
    net.Devices().AddSceneText("MainMenu", kMenu);
    net.Devices().AddSceneText("Arena", R"({"objects": [{"name": "Ground"}]})");
    a = &net.AddPlayer("a", "MainMenu");
    b = &net.AddPlayer("b", "MainMenu");
    // A constructor cannot use ASSERT, which returns from the function, so a failed setup is
    // reported here and the test body still runs.
    EXPECT_TRUE(net.PutInRoom({a, b}, "Room_Battle"));
    EXPECT_TRUE(net.LoadSceneForRoom(*a, "Arena"));
    net.Step();
  }

  static std::string Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
  // The lookup goes through the component's own field, not the object's name, so the button is
  // found while it is inactive too. It dereferences what it finds, so the device must hold an
  // overlay.
  static SceneObject& ExitButton(Device& d) { return Harness::Find<MatchExit>(d)->exitButton->Object(); }
  static SceneObject& LostPanel(Device& d) { return *Harness::Find<ConnectionLostNotice>(d)->panel; }
  static RoomClient& Client(Device& d) { return NetHarness::Net(d).Client(); }
  static std::string Message(Device& d) { return Harness::Find<ConnectionLostNotice>(d)->messageText->Text(); }
};

TEST_F(MatchOverlay, EscapeOrTheExitButtonLeavesTheRoomForTheMenuWhereTheButtonHides) {
  EXPECT_TRUE(ExitButton(*a).ActiveSelf()) << "shown in a match scene";
  net.On(*a, [&] { InputSystem::Of(*a).PressKey(KeyCode::Escape); });
  // The load and the leave are separate results of one key press, so both are awaited.
  ASSERT_TRUE(net.RunUntil([&] { return Scene(*a) == "MainMenu" && !Client(*a).InRoom(); }, 50));
  net.Step();
  EXPECT_FALSE(ExitButton(*a).ActiveSelf()) << "hidden in the menu";
  EXPECT_EQ(net.On(*a, [] { return Objects::FindComponents<ConnectionLostNotice>().size(); }), 1u)
      << "the menu's own copy went: one overlay";
  // Escape in the menu does nothing.
  net.On(*a, [&] { InputSystem::Of(*a).ReleaseKey(KeyCode::Escape); });
  // The release gets a frame of its own, so the next press counts as a new one and not as the
  // first still held.
  net.Step();
  net.On(*a, [&] { InputSystem::Of(*a).PressKey(KeyCode::Escape); });
  net.Step(5);
  EXPECT_EQ(Scene(*a), "MainMenu");

  UiDriver ui(*b);
  ASSERT_TRUE(ui.Click(*ExitButton(*b).GetComponent<Button>()));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(*b) == "MainMenu" && !Client(*b).InRoom(); }, 50));
}

TEST_F(MatchOverlay, ALostConnectionIsShownTakesTheMatchBackToTheMenuAndGoesOnceConnectedAgain) {
  // A is paused, not disconnected: the loss then comes as a timeout, which has a message, where a
  // chosen disconnect has none. The wait allows 20 seconds at 50 frames each.
  net.SetPaused(*a, true);
  ASSERT_TRUE(net.RunUntil([&] { return !Client(*a).IsConnected(); }, 20 * 50));
  net.Step();
  EXPECT_TRUE(LostPanel(*a).ActiveSelf());
  EXPECT_EQ(Message(*a), "Connection lost: the server stopped answering.\nReturning to the menu...");
  // The notice appears first and the scene changes later, within the 200 frames allowed below, so
  // the player can read why the match ended.
  EXPECT_EQ(Scene(*a), "Arena");
  ASSERT_TRUE(net.RunUntil([&] { return Scene(*a) == "MainMenu"; }, 4 * 50));
  net.Step();
  // The first line keeps the cause; the second follows the progress, from returning to
  // reconnecting.
  EXPECT_EQ(Message(*a), "Connection lost: the server stopped answering.\nReconnecting...");
  EXPECT_TRUE(LostPanel(*a).ActiveSelf()) << "the kept overlay still shows it in the menu";

  net.SetPaused(*a, false);
  // The test asks for the connection itself, and the panel goes once the client is ready again.
  net.On(*a, [&] { Client(*a).Connect(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(*a).IsConnectedAndReady(); }, 200));
  net.Step();
  EXPECT_FALSE(LostPanel(*a).ActiveSelf());
  EXPECT_FALSE(LostPanel(*b).ActiveSelf()) << "the other player lost nothing";
}

TEST(ConnectionLostNoticeMessage, SaysWhatWentAndNothingForAChosenDisconnect) {
  // Message gives the cause alone; the second line seen in the panel is added elsewhere. An empty
  // text marks the two causes that need no notice.
  const std::pair<DisconnectCause, const char*> cases[] = {
      {DisconnectCause::ServerTimeout, "Connection lost: the server stopped answering."},
      {DisconnectCause::ServerDisconnect, "Connection lost: the server has shut down."},
      {DisconnectCause::ConnectFailed, "Cannot reach the server."},
      {DisconnectCause::ServerFull, "The server is full."},
      {DisconnectCause::ClientDisconnect, ""},
      {DisconnectCause::ApplicationQuit, ""},
  };
  for (const auto& [cause, text] : cases) EXPECT_EQ(ConnectionLostNotice::Message(cause), text) << ToString(cause);
}

}  // namespace
}  // namespace redline::testing
