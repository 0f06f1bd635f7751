// Telling cars apart in a room: the owner's name over each copy, and a colour per player.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/CarOwnerTag.h"
#include "multiplayer/DistinctCarColour.h"
#include "multiplayer/MultiplayerTypes.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "render/MeshRenderer.h"
#include "ui/WorldLabel.h"

namespace redline::testing {
namespace {

// Must equal the material colour written in the TagCar template below, as the test compares the
// two exactly.
constexpr Color kOwn{0.15f, 0.3f, 0.75f, 1.0f};

struct CarIdentity : ::testing::Test {
  NetHarness net;

  CarIdentity() {
    RegisterAllTypes();
    RegisterNetTypes();
    RegisterMultiplayerTypes();
    // The tag's reference points at the NameTag3D component, while the tests read the text from
    // the WorldLabel on the same object. No palette is given, so the cars use the component's
    // default one.
    net.Devices().AddTemplateText("TagCar", R"({"name": "TagCar", "components": [
        {"type": "NetworkView"},
        {"type": "CarOwnerTag", "fields": {"nameTag": {"component": "tag"}}},
        {"type": "DistinctCarColour", "fields": {"body": {"component": "paint"}}}],
      "children": [
        {"name": "Body", "components": [{"id": "paint", "type": "MeshRenderer", "fields": {"mesh": "box", "material": {"color": [0.15, 0.3, 0.75]}}}]},
        {"name": "NameTag", "components": [{"type": "WorldLabel"}, {"id": "tag", "type": "NameTag3D"}]}]})");
    net.Devices().AddSceneText("Empty", R"({"objects": []})");
  }

  // The order matters: the colour test takes the first device as the room's first player and the
  // rest as those after it.
  std::vector<Device*> Room(int players) {
    std::vector<Device*> devices;
    for (int i = 0; i < players; ++i) devices.push_back(&net.AddPlayer("p" + std::to_string(i + 1), "Empty"));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(net.PutInRoom(devices, "Room_Battle"));
    return devices;
  }
  // Every device makes its own car, and the steps give the copies time to appear on the others:
  // three players end up with three cars on each device, nine in all.
  void SpawnCars(const std::vector<Device*>& devices) {
    for (Device* d : devices) net.On(*d, [d] { NetHarness::Net(*d).Instantiate("TagCar", {}, Quaternion::Identity()); });
    net.Step(6);
  }
  // The copy on `on` of the car that `owner` made.
  SceneObject& CarOf(Device& on, Device& owner) {
    for (NetworkView* v : on.GetWorld().FindComponents<NetworkView>(true))
      if (v->Owner() == NetHarness::Actor(owner)) return v->Object();
    // There is no null to return from a reference, so a missing copy throws, which fails the test
    // at once.
    throw std::runtime_error("no car");
  }
  static SceneObject& Tag(SceneObject& car) { return *car.FindChild("NameTag"); }
  static std::string TagText(SceneObject& car) { return Tag(car).GetComponent<WorldLabel>()->Text(); }
  static Color BodyColour(SceneObject& car) { return car.FindChild("Body")->GetComponent<MeshRenderer>()->GetMaterial().color; }
};

TEST_F(CarIdentity, EachCopyIsNamedAfterItsOwnerAndTheOwnCarShowsNoTag) {
  auto players = Room(3);
  Device& a = *players[0];
  Device& b = *players[1];
  Device& c = *players[2];
  a.Preferences().SetString("PlayerUsername", "<b>Ace</b>");
  net.On(b, [&b] { NetHarness::Net(b).Client().SetNickname("Bolt"); });
  // Lets the names reach the other devices before any car exists.
  net.Step(4);
  SpawnCars(players);

  // A published its stored user name (shown as it stands, not as markup), B has a nickname,
  // C has neither.
  EXPECT_EQ(TagText(CarOf(b, a)), "<b>Ace</b>");
  EXPECT_EQ(TagText(CarOf(a, b)), "Bolt");
  // The fallback uses the owner's actor number, so the expected text is built from it and not from
  // the device name "p3".
  EXPECT_EQ(TagText(CarOf(a, c)), "Player " + std::to_string(NetHarness::Actor(c)));
  // With three players, each device hides one tag and shows two.
  for (Device* d : players) {
    EXPECT_FALSE(Tag(CarOf(*d, *d)).ActiveSelf()) << d->Name();
    for (Device* other : players) {
      if (other == d) continue;
      EXPECT_TRUE(Tag(CarOf(*d, *other)).ActiveSelf()) << d->Name();
    }
  }
}

TEST_F(CarIdentity, PlayersAfterTheFirstTakePaletteColoursTheSameOnEveryDevice) {
  auto players = Room(4);
  SpawnCars(players);
  // A component made on its own, outside any scene, just to read the default palette.
  const std::vector<Color> palette = DistinctCarColour().palette;
  for (Device* d : players) {
    EXPECT_EQ(BodyColour(CarOf(*d, *players[0])), kOwn) << d->Name();
    // The first player keeps the car's own colour, so the palette is shifted by one: the second
    // player has entry 0 and the fourth entry 2. Checking on each device shows that they all
    // agree.
    for (std::size_t k = 1; k < players.size(); ++k) EXPECT_EQ(BodyColour(CarOf(*d, *players[k])), palette[k - 1]) << d->Name();
  }
}

}  // namespace
}  // namespace redline::testing
