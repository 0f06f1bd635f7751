// The paint panel and the colour that reaches every copy of a car in the room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RoomOfTwo.h"
#include "core/prefs/MemoryPreferences.h"
#include "garage/CarPaintManager.h"
#include "garage/CarPaintStore.h"
#include "garage/PaintUI.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "render/MeshRenderer.h"

namespace redline::testing {
namespace {

// Builds a room of two devices with a paint panel, a trigger zone and a car template, then follows
// a colour from a click on a to the car's copy on both devices. CarOfA spawns a car on a and waits
// until b knows its view id, which then names the same car on either device. Enter plays the
// physics step by hand: it hands the zone and the car's collider to one device's world, and this
// is what ties that car to the panel. StartMatch has to run before a car is spawned.
struct Paint : RoomOfTwo {
  Paint() {
    Harness& h = net.Devices();
    h.AddSceneText("Match", R"({"objects": [
        {"id": "panel", "name": "Panel"},
        {"name": "Paint", "components": [{"type": "PaintUI", "fields": {"panel": {"object": "panel"}}}]},
        {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "PaintTrigger"}]}]})");
    h.AddTemplateText("PaintCar", R"({"name": "PaintCar", "components": [{"type": "BoxCollider"},
        {"type": "NetworkView"}, {"id": "body", "type": "MeshRenderer", "fields": {"mesh": "box"}},
        {"type": "CarPaintManager", "fields": {"paintablePart": {"component": "body"}}}]})");
  }
  // a's car, with its copy on b.
  int32_t CarOfA() {
    SceneObject* car = net.Devices().With(a, [&] { return NetHarness::Net(a).Instantiate("PaintCar", {0, 0, 0}, Quaternion::Identity()); });
    const int32_t id = car->GetComponent<NetworkView>()->ViewId();
    // EXPECT rather than ASSERT, because gtest's fatal checks only compile in functions that
    // return void.
    EXPECT_TRUE(net.RunUntil([&] { return NetHarness::Net(b).FindView(id) != nullptr; }, 40));
    net.Step(2);
    return id;
  }
  // Null while the device has no view of that id.
  static CarPaintManager* Car(Device& d, int32_t id) {
    NetworkView* v = NetHarness::Net(d).FindView(id);
    return v ? v->GetComponent<CarPaintManager>() : nullptr;
  }
  static bool PanelShown(Device& d) { return Harness::Find<PaintUI>(d)->panel->ActiveSelf(); }
  void Enter(Device& d, int32_t car) {
    net.Devices().With(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter,
                                         *Harness::FindObject(d, "Zone")->GetComponent<BoxCollider>(),
                                         *NetHarness::Net(d).FindView(car)->GetComponent<BoxCollider>());
    });
  }
};

TEST_F(Paint, TheOwnersCarOpensThePanelAndAChosenColourReachesEveryCopyOpaque) {
  StartMatch();
  EXPECT_FALSE(PanelShown(a));
  const int32_t car = CarOfA();
  EXPECT_TRUE(PanelShown(a)) << "shown on the owner's first frame";
  EXPECT_FALSE(PanelShown(b));

  auto& ui = *Harness::Find<PaintUI>(a);
  // The panel is open here without a trigger entry, so the click closes it but has no car to
  // paint.
  net.Devices().With(a, [&] { ui.OnColorButtonClicked({1, 0, 0, 0.2f}); });
  EXPECT_FALSE(PanelShown(a));
  net.Step(3);
  EXPECT_EQ(Car(a, car)->CurrentColor(), Color(1, 1, 1, 1)) << "not bound before a trigger entry";

  Enter(a, car);
  EXPECT_TRUE(PanelShown(a));
  EXPECT_EQ(ui.PlayerCarPaint(), Car(a, car));
  // The same click as before, now with a car bound. The alpha of 0.2 arrives as 1 on both devices.
  net.Devices().With(a, [&] { ui.OnColorButtonClicked({1, 0, 0, 0.2f}); });
  net.Step(3);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Car(*d, car)->CurrentColor(), Color(1, 0, 0, 1)) << d->Name();
    EXPECT_EQ(Car(*d, car)->paintablePart->GetColor(), Color(1, 0, 0, 1)) << d->Name();
  }
}

TEST_F(Paint, AnotherPlayersCarOpensNothingAndOnlyTheOwnerMayPaintIt) {
  StartMatch();
  const int32_t car = CarOfA();
  Enter(b, car);
  EXPECT_FALSE(PanelShown(b));
  // Goes past the panel and calls the car's own method on b's copy, so the owner check in
  // ChangeColor itself is tested. Even b's local copy must stay white.
  net.Devices().With(b, [&] { Car(b, car)->ChangeColor({0, 0, 1, 1}); });
  net.Step(3);
  EXPECT_EQ(Car(a, car)->CurrentColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(Car(b, car)->CurrentColor(), Color(1, 1, 1, 1));
}

// The garage's choice is kept as culture-free text; anything else under the key is no paint.
TEST(CarPaintStore, KeepsEightBitsAChannelAndReadsNothingElseAsAColour) {
  // 0.85 * 255 = 216.75 rounds to 217, which is D9, and 0.1 * 255 = 25.5 becomes 26, which is 1A.
  // Alpha is not written.
  EXPECT_EQ(CarPaintStore::Format({0.85f, 0.1f, 0.1f, 0.3f}), "#D91A1A");
  // Channels are clamped to 0..1 first, and a NaN channel is written as 00.
  EXPECT_EQ(CarPaintStore::Format({-1.0f, 2.0f, std::nanf(""), 1.0f}), "#00FF00");
  // Lower-case digits are read too, and the alpha that the text lacks comes back as 1.
  EXPECT_EQ(CarPaintStore::Parse("#d91a1a"), (Color{217 / 255.0f, 26 / 255.0f, 26 / 255.0f, 1.0f}));
  // In order: empty, no hash, five digits, seven digits, a digit that is not hexadecimal, and a
  // leading space.
  for (const char* bad : {"", "D91A1A", "#D91A1", "#D91A1AF", "#G91A1A", " #D91A1A"})
    EXPECT_EQ(CarPaintStore::Parse(bad), std::nullopt) << bad;
  MemoryPreferences prefs;
  EXPECT_EQ(CarPaintStore::Load(prefs, "Sedan"), std::nullopt);
  CarPaintStore::Save(prefs, "Sedan", {0, 0, 1, 1});
  EXPECT_EQ(prefs.GetString("CarPaint_Sedan"), "#0000FF");
  EXPECT_EQ(CarPaintStore::Load(prefs, "Sedan"), (Color{0, 0, 1, 1}));
  // Each car name has its own key, so the Sedan's paint does not show up for the Coupe.
  EXPECT_EQ(CarPaintStore::Load(prefs, "Coupe"), std::nullopt);
}

}  // namespace
}  // namespace redline::testing
