// The showroom preview: the selected car's model at the spawn point, held still, and the errors
// that leave the point empty.
#include <functional>

#include "ShopFixture.h"
#include "garage/CarPreviewSpawner.h"
#include "physics/RigidBody.h"

namespace redline::testing {
namespace {

// Loads a preview scene beside a car hub and checks which model CarPreviewSpawner puts at the
// spawn point, or which error it logs instead. Saved choices go in first through Selected, then
// StartHub brings up the hub that serves them, and Show loads the scene and runs the frame on
// which the model is placed. The point is moved and turned away from the origin, so a model left
// at default placement fails the checks.
std::string PreviewScene(bool withPoint) {
  return std::string(R"({"objects": [
    {"id": "point", "name": "PreviewPoint", "position": [3, 1, -2], "rotation": [0, 45, 0]},
    {"name": "Preview", "components": [{"type": "CarPreviewSpawner", "fields": {"spawnPoint": )") +
         (withPoint ? R"({"object": "point"})" : "null") + "}}]}]}";
}

struct Preview : ShopFixture {
  Preview() {
    h.AddSceneText("Preview", PreviewScene(true));
    h.AddSceneText("PreviewWithoutPoint", PreviewScene(false));
  }
  // A returning player who has this car unlocked and selected.
  void Selected(const std::string& car) {
    // These values have to be stored before the hub starts, so the tests call this ahead of
    // StartHub. Starter stays in the list beside the chosen car.
    Prefs().SetString("UnlockedCars", "Starter|" + car);
    Prefs().SetString("SelectedCar", car);
    Prefs().SetInt("IsFirstTime", 1);
  }
  CarPreviewSpawner& Spawner() { return *Harness::Find<CarPreviewSpawner>(*d); }
  // Loads the scene; the preview places its model on the next frame, its first.
  void Show(const std::string& scene = "Preview") {
    h.LoadScene(*d, scene);
    h.Step();
  }
};

TEST_F(Preview, PlacesTheSelectedCarsModelAtThePointHeldStillAndReplacesItOnTheNextCall) {
  Selected("Hatch");
  StartHub(100);
  Show();
  SceneObject* model = Spawner().PreviewInstance();
  ASSERT_NE(model, nullptr);
  // Searching backwards from position 0 tests for a prefix, so any suffix the copy's name carries
  // is accepted.
  EXPECT_EQ(model->Name().rfind("HatchModel", 0), 0u);
  EXPECT_EQ(model->Parent(), nullptr);
  const Transform& point = Element("PreviewPoint").GetTransform();
  EXPECT_EQ(model->GetTransform().Position(), point.Position());
  // Rotations are compared by the angle between them with a small tolerance, since quaternion
  // arithmetic rounds.
  EXPECT_LT(Quaternion::Angle(model->GetTransform().Rotation(), point.Rotation()), 0.01f);
  RigidBody* body = model->GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  h.Step(8);  // two seconds: it neither falls nor spins
  EXPECT_EQ(model->GetTransform().Position(), point.Position());
  EXPECT_LT(Quaternion::Angle(model->GetTransform().Rotation(), point.Rotation()), 0.01f);

  On([&] { Spawner().SpawnSelectedCar(); });
  // The replaced model may stay until the end of the frame, so a frame has to pass before bodies
  // are counted.
  h.Step();
  // Only the old model's address is compared; the pointer must not be followed after that frame.
  EXPECT_NE(Spawner().PreviewInstance(), model);
  EXPECT_EQ(On([] { return Objects::FindComponents<RigidBody>().size(); }), 1u);
}

TEST_F(Preview, LogsWhyAndCreatesNothing) {
  const struct {
    const char* name;
    std::function<void(Preview&)> setUp;
    const char* scene;
    const char* error;
  } cases[] = {
      {"no hub", [](Preview&) {}, "Preview", "❌ CarManager not found in this scene!"},
      {"the hub still starting",
       [](Preview& t) {
         // The cloud load is scripted to wait for a manual release that never comes, so the hub
         // exists but has no selected car to give. The script has to be in place before the hub
         // scene loads.
         t.services->SetSignedIn("player-1");
         t.services->Script(FakeOperation::LoadAllEntries, FakeReply::Manual());
         t.h.AddSceneText("Hub", HubScene(100));
         t.h.LoadScene(*t.d, "Hub");
         t.h.Step();
       },
       "Preview", "❌ No selected car found!"},
      {"a car without a model",
       [](Preview& t) {
         // Wagon is a valid selection that has no model, so the lookup succeeds and only the last
         // step fails.
         t.Selected("Wagon");
         t.StartHub(100);
       },
       "Preview", "❌ Wagon has no showroomPrefab assigned!"},
      {"no spawn point", [](Preview& t) { t.StartHub(100); }, "PreviewWithoutPoint",
       "❌ No spawnPoint assigned for the car preview!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    c.setUp(*this);
    // Set-up may log too, so the log is emptied here and the count of one error covers the preview
    // alone.
    d->Logs().Clear();
    Show(c.scene);
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, c.error));
    EXPECT_EQ(Spawner().PreviewInstance(), nullptr);
    // A null PreviewInstance would not reveal a model that was created and then forgotten, so the
    // whole world is searched by name.
    for (const SceneObject* o : d->GetWorld().Objects()) EXPECT_EQ(o->Name().find("Model"), std::string::npos);
  }
}

}  // namespace
}  // namespace redline::testing
