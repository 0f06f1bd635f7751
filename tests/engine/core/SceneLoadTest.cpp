// Scene and template files: what they build, the order of creation and the scene-loaded
// event, keeping objects across loads, and files that must fail whole.
#include <gtest/gtest.h>

#include "core/AssetRefs.h"
#include "core/Objects.h"
#include "core/TypeRegistry.h"
#include "harness/Harness.h"
#include "CoreTestComponents.h"

namespace redline::testing {
namespace {

// Feeds JSON scene, template and asset text to a harness, loads it on one device and checks the
// objects that come out. The Describe methods tie JSON field names to C++ members, so a file's
// "fields" land in the components and assets declared here. Recorder components leave lines such
// as "a.created" in the device's journal, from which the tests read callback order and whether an
// object ever came to life. The fixture registers the types and supplies fresh texts before a test
// body loads anything.
class Holder : public Component {
  REDLINE_COMPONENT(Holder)
 public:
  static void Describe(TypeBuilder<Holder>& t) {
    // These strings are the keys a file must use. A key that is not listed, such as "cuont", fails
    // the whole load rather than being skipped.
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("names", &Holder::names)
        .Field("offset", &Holder::offset)
        .Field("recorder", &Holder::recorder)
        .Field("spawn", &Holder::spawn);
  }
  int count = 0;
  float speed = 0;
  std::vector<std::string> names;
  Vector3 offset;
  // Written in JSON as {"component": id}; an id that matches nothing fails the load.
  Ref<Recorder> recorder;
  // Holds a template by name. The name is checked at load time, so an unknown one is an error even
  // if nothing is ever spawned from it.
  TemplateRef spawn;
};

// Lives in an asset file of its own, whose "type" entry selects this class; components point at it
// by path.
class TestCar : public DataAsset {
  REDLINE_DATA_ASSET(TestCar)
 public:
  static void Describe(TypeBuilder<TestCar>& t) {
    t.Field("carName", &TestCar::carName).Field("price", &TestCar::price).Field("paint", &TestCar::paint);
  }
  std::string carName;
  int price = 0;
  Color paint;
};

// Covers the fields whose JSON is nested: a list of asset paths, a gradient object and a curve
// given as arrays of numbers.
class Garage : public Component {
  REDLINE_COMPONENT(Garage)
 public:
  static void Describe(TypeBuilder<Garage>& t) {
    t.Field("cars", &Garage::cars).Field("fade", &Garage::fade).Field("ramp", &Garage::ramp);
  }
  std::vector<AssetRef<TestCar>> cars;
  Gradient fade;
  Curve ramp;
};

struct SceneFixture : ::testing::Test {
  // Keep this order: members are initialised from top to bottom, and d is taken from h, then j
  // from d.
  Harness h{HarnessOptions::Fixed(1.0f / 60.0f)};
  Device& d = h.AddDevice();
  Journal& j = JournalOf(d);

  // GoogleTest calls this once per suite, and BadScenes inherits it, so a process running both
  // suites adds the same types to the global registry twice.
  static void SetUpTestSuite() {
    TypeRegistry::Global().Add<Recorder>();
    TypeRegistry::Global().Add<Holder>();
    TypeRegistry::Global().Add<TestCar>();
    TypeRegistry::Global().Add<Garage>();
  }
  void SetUp() override {
    // A's Holder points at its sibling component by id, and the child A1 points back up at its
    // parent, so references are tested in both directions. B is inactive so that a test can see
    // its callbacks held back.
    h.AddSceneText("First", R"({"objects": [
      {"id": "a", "name": "A", "tag": "Car", "position": [1, 2, 3],
       "components": [{"type": "Recorder", "id": "ra", "fields": {"label": "a"}},
                      {"type": "Holder", "fields": {"count": 3, "speed": 1.5, "names": ["x", "y"],
                        "offset": [0, 1, 0], "recorder": {"component": "ra"}, "spawn": "Crate"}}],
       "children": [{"name": "A1", "components": [{"type": "Recorder", "fields": {"label": "a1", "target": {"object": "a"}}}]}]},
      {"name": "B", "active": false, "components": [{"type": "Recorder", "fields": {"label": "b"}}]}
    ]})");
    h.AddSceneText("Second", R"({"objects": [{"name": "C", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]})");
    h.AddTemplateText("Crate", R"({"name": "Crate", "components": [{"type": "Recorder", "fields": {"label": "crate"}}]})");
    // Adding this self-including text is not an error in itself; the load of a scene that uses it
    // is what fails.
    h.AddTemplateText("Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    // The misspelt key is deliberate: it puts the fault inside a template, not in the scene that
    // includes it.
    h.AddTemplateText("BrokenInside", R"({"name": "BrokenInside", "components": [{"type": "Holder", "fields": {"cuont": 1}}]})");
  }
};

TEST_F(SceneFixture, AScenesObjectsFieldsAndReferencesAreBuilt) {
  h.LoadScene(d, "First");
  SceneObject* a = Harness::FindObject(d, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Tag(), "Car");
  EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 2, 3));
  auto* holder = a->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 3);
  EXPECT_FLOAT_EQ(holder->speed, 1.5f);
  EXPECT_EQ(holder->names, (std::vector<std::string>{"x", "y"}));
  // Compares pointers, so the reference must lead to the very component on A, not to an equal one.
  EXPECT_EQ(holder->recorder.Get(), a->GetComponent<Recorder>());
  EXPECT_EQ(holder->spawn.name, "Crate");
  SceneObject* child = a->FindChild("A1");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetComponent<Recorder>()->target.Get(), a);
  EXPECT_EQ(d.Scenes().ActiveSceneName(), "First");
}

TEST_F(SceneFixture, CreationCallbacksRunInFileOrderThenTheEventThenFirstFramesNextFrame) {
  // Subscribed before the load, since the event is raised during it and would otherwise be missed.
  d.Scenes().SceneLoaded().Subscribe([&](const std::string& name, SceneLoadMode) { j.Add("loaded " + name); });
  h.LoadScene(d, "First");
  // Both created lines come before either enabled line, parent before child. Exact equality also
  // shows that no first-frame callback has run yet.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.created", "a1.created", "a.enabled", "a1.enabled", "loaded First"}));
  h.Step();
  EXPECT_TRUE(j.Has("a.first"));
  EXPECT_FALSE(j.Has("b.created"));  // inactive objects wait
}

TEST_F(SceneFixture, ALoadAskedForDuringAFrameHappensAtItsEndAndKeepsKeptObjects) {
  h.LoadScene(d, "First");
  h.Step();
  h.With(d, [&] {
    Objects::KeepAcrossLoads(*Harness::FindObject(d, "A"));
    d.Scenes().LoadScene("Second");
    // LoadScene only files a request, so the old scene is still active right after the call.
    EXPECT_EQ(d.Scenes().ActiveSceneName(), "First");
  });
  // The requested load takes place within this step.
  h.Step();
  EXPECT_EQ(d.Scenes().ActiveSceneName(), "Second");
  EXPECT_NE(Harness::FindObject(d, "A"), nullptr);
  EXPECT_NE(Harness::FindObject(d, "C"), nullptr);
  EXPECT_EQ(j.Count("b.destroyed"), 0);  // never created, so never destroyed
  EXPECT_FALSE(j.Has("a.destroyed"));
}

TEST_F(SceneFixture, AdditiveLoadsKeepTheActiveScene) {
  h.LoadScene(d, "First");
  // LoadNow completes before it returns, so no step is needed before the checks.
  d.Scenes().LoadNow("Second", SceneLoadMode::Additive);
  EXPECT_NE(Harness::FindObject(d, "A"), nullptr);
  EXPECT_NE(Harness::FindObject(d, "C"), nullptr);
  EXPECT_EQ(d.Scenes().ActiveSceneName(), "First");
  EXPECT_EQ(d.Scenes().LoadedScenes().size(), 2u);
}

TEST_F(SceneFixture, ATemplateCopyIsNamedAfterItsTemplate) {
  h.LoadScene(d, "First");
  // The explicit return type matters: a lambda with a deduced type would drop the reference and
  // return the object by value.
  SceneObject& copy = h.With(d, [&]() -> SceneObject& {
    return Objects::Instantiate("Crate", Vector3(0, 5, 0), Quaternion::Identity());
  });
  // rfind with position 0 tests for a prefix, which leaves room for a suffix after the template's
  // name.
  EXPECT_EQ(copy.Name().rfind("Crate", 0), 0u);
  EXPECT_EQ(copy.GetTransform().Position(), Vector3(0, 5, 0));
  EXPECT_TRUE(j.Has("crate.created"));
}

TEST_F(SceneFixture, DataAssetsColoursGradientsAndCurvesComeFromFiles) {
  h.AddAssetText("cars/Sedan.json", R"({"type": "TestCar", "fields": {"carName": "Sedan", "price": 500, "paint": "#FF000080"}})");
  // The same car is listed twice on purpose, to show that both entries share one loaded asset.
  h.AddSceneText("Shop", R"({"objects": [{"name": "G", "components": [{"type": "Garage", "fields": {
      "cars": ["cars/Sedan", "cars/Sedan"],
      "fade": {"mode": "blend", "colorKeys": [{"color": [0, 0, 0], "time": 0}, {"color": [1, 1, 1], "time": 1}],
               "alphaKeys": [{"alpha": 1, "time": 0}]},
      "ramp": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]}]})");
  h.LoadScene(d, "Shop");
  auto* g = Harness::FindObject(d, "G")->GetComponent<Garage>();
  ASSERT_EQ(g->cars.size(), 2u);
  EXPECT_EQ(g->cars[0]->carName, "Sedan");
  // The JSON gives no separate asset name; the expected one equals the file name without folder
  // and extension.
  EXPECT_EQ(g->cars[0]->Name(), "Sedan");
  EXPECT_EQ(g->cars[0].Get(), g->cars[1].Get());  // one asset per device
  EXPECT_EQ(g->cars[0]->price, 500);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(g->cars[0]->paint.a, 128 / 255.0f, 1e-6);
  // Halfway between black at 0 and white at 1, so red is 0.5.
  EXPECT_NEAR(g->fade.Evaluate(0.5f).r, 0.5f, 1e-5);
  EXPECT_NEAR(g->ramp.Evaluate(0.5f), 0.5f, 1e-5);
}

TEST_F(SceneFixture, ATemplateInstanceTakesTheInstancesOverridesAndKeepsItsOwnReferences) {
  // The ids "own" and "board" belong to the template. Sign is used three times in this scene, as
  // North, Left and Right, so the repeated ids must not clash.
  h.AddTemplateText("Sign", R"({"name": "Sign", "position": [9, 9, 9],
      "components": [{"type": "Holder", "id": "own", "fields": {"count": 1, "speed": 2, "recorder": {"component": "board"}}}],
      "children": [{"name": "Board", "components": [{"type": "Recorder", "id": "board", "fields": {"label": "board"}}]}]})");
  h.AddTemplateText("TwoSigns", R"({"name": "TwoSigns", "children": [
      {"template": "Sign", "name": "Left"}, {"template": "Sign", "name": "Right", "position": [5, 0, 0]}]})");
  // On North, the Holder entry changes the one Sign already has, while the Recorder entry adds
  // one, as Sign's root has none. "set" reaches a descendant by path, and its id "northBoard" lets
  // Watcher refer to a component that the template created.
  h.AddSceneText("Street", R"({"objects": [
      {"id": "target", "name": "Target", "components": [{"type": "Recorder", "fields": {"label": "target"}}]},
      {"id": "north", "template": "Sign", "name": "North", "position": [0, 0, 40],
       "components": [{"type": "Holder", "id": "northHolder", "fields": {"count": 7}},
                      {"type": "Recorder", "fields": {"label": "north", "target": {"object": "target"}}}],
       "set": [{"path": "Board", "type": "Recorder", "id": "northBoard", "fields": {"target": {"object": "north"}}}],
       "children": [{"name": "Extra"}]},
      {"name": "Watcher", "components": [{"type": "Holder", "fields": {"spawn": "Sign", "recorder": {"component": "northBoard"}}},
                                         {"type": "Recorder", "fields": {"label": "w", "target": {"object": "north"}}}]},
      {"template": "TwoSigns"}]})");
  h.LoadScene(d, "Street");
  SceneObject* north = Harness::FindObject(d, "North");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->GetTransform().Position(), Vector3(0, 0, 40));
  auto* holder = north->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 7);                 // overridden
  EXPECT_FLOAT_EQ(holder->speed, 2);           // the template's own
  SceneObject* board = north->FindChild("Board");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(holder->recorder.Get(), board->GetComponent<Recorder>());  // resolved in the template
  EXPECT_EQ(board->GetComponent<Recorder>()->target.Get(), north);     // resolved in the scene
  EXPECT_EQ(north->GetComponent<Recorder>()->target.Get(), Harness::FindObject(d, "Target"));
  EXPECT_NE(north->FindChild("Extra"), nullptr);
  EXPECT_EQ(Harness::FindObject(d, "Watcher")->GetComponent<Recorder>()->target.Get(), north);
  // A descendant's component named by the including file through its override.
  EXPECT_EQ(Harness::FindObject(d, "Watcher")->GetComponent<Holder>()->recorder.Get(), board->GetComponent<Recorder>());
  // The scene entry gives no name, so the object carries the one in the template.
  SceneObject* two = Harness::FindObject(d, "TwoSigns");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(two->FindChild("Right"), nullptr);
  EXPECT_EQ(two->FindChild("Right")->GetTransform().Position(), Vector3(5, 0, 0));
  // Left gives no position and keeps Sign's 9, 9, 9, whereas Right replaces it.
  EXPECT_EQ(two->FindChild("Left")->GetTransform().Position(), Vector3(9, 9, 9));
  EXPECT_TRUE(j.Has("board.created"));
}

struct BadCase {
  const char* json;
  const char* path;  // expected in the error text
};

// Inherits the fixture's SetUp, so the cases can use the Crate, Loop and BrokenInside templates.
class BadScenes : public SceneFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, FailWholeNamingTheFileAndThePath) {
  // A good scene goes first, so there is something that must survive the failed load.
  h.LoadScene(d, "Second");
  h.AddSceneText("Bad", GetParam().json);
  try {
    // LoadNow throws to its caller, unlike a requested load, whose failure goes to the log.
    d.Scenes().LoadNow("Bad");
    FAIL() << "loaded";
  } catch (const AssetLoadError& e) {
    // The scene's file is expected here in every case, even when the fault lies in a template; the
    // template's name is then in the message.
    EXPECT_EQ(e.File(), "scenes/Bad.json");
    EXPECT_NE(std::string(e.what()).find(GetParam().path), std::string::npos) << e.what();
  }
  // The old scene stands and nothing of the bad file is live.
  EXPECT_EQ(d.Scenes().ActiveSceneName(), "Second");
  EXPECT_NE(Harness::FindObject(d, "C"), nullptr);
  // Where the fault is in the second entry, Half is itself valid, so its absence shows that
  // earlier objects are not left behind.
  EXPECT_EQ(Harness::FindObject(d, "Half"), nullptr);
}

// Each path is matched as a substring of the message, so a case may give only its tail. Indices
// count from 0: in the first case Half is objects[0], and the unknown type sits in the first
// component of the next entry, giving objects[1].components[0].type. The "set" cases fix its
// rules: it needs a template, an existing path and a component type already present there. Crate
// has a Recorder but no Holder, so an empty path with Holder fails.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadCase{R"({"objects": [{"name": "Half"}, {"components": [{"type": "Nope"}]}]})", "objects[1].components[0].type"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Holder", "fields": {"cuont": 1}}]}]})",
                "objects[0].components[0].fields.cuont"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Holder", "fields": {"count": "x"}}]}]})",
                "fields.count"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Holder", "fields": {"recorder": {"component": "zz"}}}]}]})",
                "fields.recorder"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Holder", "fields": {"spawn": "NoSuchTemplate"}}]}]})",
                "fields.spawn"},
        BadCase{R"({"objects": [{"name": "Half", "layer": 40}]})", "objects[0].layer"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Garage", "fields": {"cars": ["cars/None"]}}]}]})",
                "fields.cars[0]"},
        BadCase{R"({"objects": [{"name": "Half", "components": [{"type": "Garage", "fields": {"ramp": [[0]]}}]}]})",
                "fields.ramp[0]"},
        BadCase{R"({"objects": [{"name": "Half",)", "not valid JSON"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "NoSuchTemplate"}]})", "objects[1].template"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "Crate", "set": [{"path": "Lid", "type": "Recorder"}]}]})",
                "objects[1].set[0].path"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "Crate", "set": [{"path": "", "type": "Holder"}]}]})",
                "objects[1].set[0]"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "Crate", "fields": {}}]})", "objects[1].fields"},
        BadCase{R"({"objects": [{"name": "Half"}, {"name": "X", "set": []}]})", "objects[1].set"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "Loop"}]})", "includes itself"},
        BadCase{R"({"objects": [{"name": "Half"}, {"template": "BrokenInside"}]})", "in template 'BrokenInside'"}));

TEST_F(SceneFixture, AMissingSceneAskedForInAFrameIsLoggedAndTheSceneStays) {
  h.LoadScene(d, "Second");
  // The request itself must not throw: the file is looked for later, when no caller is left to
  // catch the error.
  h.With(d, [&] { d.Scenes().LoadScene("Nowhere"); });
  h.Step();
  EXPECT_EQ(d.Scenes().ActiveSceneName(), "Second");
  // The log names the full file path, though the request gave only "Nowhere".
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "scenes/Nowhere.json"));
}

}  // namespace
}  // namespace redline::testing
