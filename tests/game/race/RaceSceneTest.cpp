// The shipped race scene with the shipped cars, under real physics: it loads without an error,
// the clock runs, and a car that falls off the track (before and after the checkpoint), takes
// the shortcut or the trap, or reaches the finish is handled on both devices.
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/CarSpawner.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "online/services/FakePlayerServices.h"
#include "physics/RigidBody.h"
#include "race/WinZone.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace redline::testing {
namespace {

struct ShippedRace : ::testing::Test {
  const bool registered = (RegisterAllTypes(), true);  // before the players load their hub
  NetHarness net;
  Device& a = Player("a", "Sedan");
  Device& b = Player("b", "Roadster");

  // A returning player who owns every car and has selected one, with the car hub loaded.
  Device& Player(const std::string& name, const std::string& car) {
    net.Devices().AddSceneText("Hub", R"({"objects": [{"name": "CarManager", "components": [
        {"type": "CarManager", "fields": {"allCars": ["cars/Sedan", "cars/Coupe", "cars/Roadster"]}}]}]})");
    Device& d = net.AddDevice(name);
    FakePlayerServices::Install(d);
    d.Preferences().SetString("UnlockedCars", "Sedan|Coupe|Roadster");
    d.Preferences().SetString("SelectedCar", car);
    d.Preferences().SetInt("IsFirstTime", 1);
    net.Devices().LoadScene(d, "Hub");
    NetworkSystem::Of(d).EnableAutomaticSceneSync();
    return d;
  }
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }
  static SceneObject* CopyOn(Device& d, int32_t view) {
    NetworkView* v = NetworkSystem::Of(d).FindView(view);
    return v ? &v->Object() : nullptr;
  }
  static std::string Text(Device& d, const char* object) { return Harness::LabelText(d, object); }
  // The device's error lines, for a failure message.
  static std::string Errors(Device& d) { return Harness::ErrorLines(d); }
  // The owner puts its car at rest somewhere on (or off) the track.
  void Place(Device& d, SceneObject& car, const Vector3& at) {
    On(d, [&] {
      car.GetTransform().SetPositionAndRotation(at, Quaternion::Identity());
      car.GetComponent<RigidBody>()->SetVelocity(Vector3::Zero());
      car.GetComponent<RigidBody>()->SetAngularVelocity(Vector3::Zero());
    });
  }
  static float Distance(SceneObject& car, const Vector3& to) { return (car.GetTransform().Position() - to).Magnitude(); }
  // The car's pose reaches the point on both devices.
  bool BothNear(int32_t view, const Vector3& to, float within, int frames) {
    return net.RunUntil(
        [&] {
          SceneObject* mine = CopyOn(b, view);
          SceneObject* copy = CopyOn(a, view);
          return mine && copy && Distance(*mine, to) < within && Distance(*copy, to) < within;
        },
        frames);
  }
};

TEST_F(ShippedRace, FallsTeleportsAndTheFinishOnTheShippedTrack) {
  net.Step(5);
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Race"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Race"));
  ASSERT_TRUE(net.RunUntil([&] { return OwnCar(a) && OwnCar(b); }, 60));
  const int32_t car = OwnCar(b)->GetComponent<NetworkView>()->ViewId();
  ASSERT_TRUE(net.RunUntil([&] { return CopyOn(a, car) != nullptr; }, 30));
  net.Step(10);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(d->Scenes().ActiveSceneName(), "Race") << d->Name();
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
    EXPECT_TRUE(On(*d, [] { return WinZone::Clock().timerStarted; })) << d->Name();
    EXPECT_EQ(Text(*d, "TimerText").rfind("Time Left: 01:5", 0), 0u) << Text(*d, "TimerText");
  }

  // Off the side of the first straight: the fall ends on the grid.
  Place(b, *OwnCar(b), {25, 1, 40});
  EXPECT_TRUE(BothNear(car, {0, 1.4f, -20}, 1.5f, 250));

  // The trap in the left bay goes back behind the grid; the shortcut in the right bay goes on
  // to the home straight.
  Place(b, *OwnCar(b), {-21, 0.2f, 110});
  EXPECT_TRUE(BothNear(car, {0, 1.4f, -30}, 1.5f, 30));
  Place(b, *OwnCar(b), {21, 0.2f, 75});
  EXPECT_TRUE(BothNear(car, {150, 1.4f, 165}, 1.5f, 30));

  // Past the checkpoint a fall ends at the checkpoint, not on the grid.
  Place(b, *OwnCar(b), {150, 0.2f, 180});
  net.Step(5);
  Place(b, *OwnCar(b), {170, 1, 230});
  EXPECT_TRUE(BothNear(car, {150, 2, 180}, 2.0f, 250));

  Place(b, *OwnCar(b), {150, 0.2f, 290});
  ASSERT_TRUE(net.RunUntil([&] { return Text(b, "WinText") == "You Won!"; }, 10));
  EXPECT_TRUE(Harness::FindObject(b, "WinPanel")->ActiveSelf());
  for (Device* d : {&a, &b}) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
  EXPECT_TRUE(net.RunUntil([&] { return b.Scenes().ActiveSceneName() == "MainMenu"; }, 150));
}

}  // namespace
}  // namespace redline::testing
