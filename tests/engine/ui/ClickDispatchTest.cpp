// Click dispatch: listener order and snapshot, handles, remove-all, gating, destroyed targets,
// and the scene listener format.
#include <functional>

#include "UiFixture.h"
#include "core/Errors.h"
#include "ui/PanelGroup.h"

namespace redline::testing {
namespace {

// A canvas with one button whose scene listeners are given, and probes P and Q.
std::string ButtonScene(const std::string& listeners) {
  // The literal is cut in two so that the given text lands unquoted as the value of "onClick";
  // callers therefore pass a complete JSON array, brackets included. P and Q are root objects
  // outside the canvas, and listeners reach them by the ids "p" and "q", not by name.
  return R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "btn", "name": "Btn", "components": [
        {"type": "ScreenRect", "fields": {"sizeDelta": [100, 40]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": )" +
         listeners + R"(}}]}]},
    {"id": "p", "name": "P", "components": [{"type": "Probe"}]},
    {"id": "q", "name": "Q", "components": [{"type": "Probe"}]}]})";
}

// Adds a loader for scenes made by ButtonScene. The result of Find is dereferenced at once, so the
// listeners given here must be valid; texts that should fail to load go through AddSceneText and
// LoadScene directly, as in the last test.
struct ClickDispatch : UiFixture {
  Button& LoadButton(const std::string& listeners) {
    h.AddSceneText("Menu", ButtonScene(listeners));
    h.LoadScene(d, "Menu");
    return *Harness::Find<Button>(d);
  }
};

TEST_F(ClickDispatch, SceneListenersRunFirstThenCodeListenersInOrder) {
  Button& b = LoadButton(R"([
    {"target": {"object": "p"}, "component": "Probe", "method": "Ping"},
    {"target": {"object": "q"}, "component": "SceneObject", "method": "SetActive", "arg": false},
    {"target": {"object": "p"}, "component": "Probe", "method": "Add", "arg": 3},
    {"target": {"object": "q"}, "component": "Probe", "method": "Say", "arg": "hi"}])");
  // Looked up while Q is still active, so the check after the click needs no search for an object
  // that has been switched off.
  SceneObject* q = Harness::FindObject(d, "Q");
  With([&] {
    b.onClick.AddListener([&] { Hear("code 1"); });
    b.onClick.AddListener([&] { Hear("code 2"); });
  });
  // The second listener leaves no line of its own, since SetActive goes to the SceneObject and not
  // to a Probe. Five of the six listeners are therefore heard, and ActiveSelf shows that the
  // remaining one ran.
  EXPECT_TRUE(ui.Click(b));
  // Q was deactivated by the second listener; its component still takes the bound call.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P.ping", "P.add 3", "Q.say hi", "code 1", "code 2"}));
  EXPECT_FALSE(q->ActiveSelf());
}

// The first listener removes itself and adds another while the click is being delivered. The
// running click still calls "second" and does not call "added"; the next click has lost "first"
// and runs "added" last.
TEST_F(ClickDispatch, RunsOverASnapshotTakenWhenTheClickStarts) {
  Button& b = ButtonAt("B", 400, 300);
  // Declared outside the lambda because the listener captures it by reference and reads it only
  // when clicked, long after AddListener has returned the handle.
  UiEvent<>::Handle first = 0;
  With([&] {
    first = b.onClick.AddListener([&] {
      Hear("first");
      b.onClick.RemoveListener(first);
      b.onClick.AddListener([&] { Hear("added"); });
    });
    b.onClick.AddListener([&] { Hear("second"); });
  });
  ui.Click(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
  Lines().clear();
  ui.Click(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"second", "added"}));
}

// A handle takes out just its own listener, so "b" survives the removal of "a". A handle that is
// used up or unknown is ignored and leaves the other listeners in place.
TEST_F(ClickDispatch, HandlesRemoveOneListenerAndRemoveAllKeepsSceneListeners) {
  Button& b = LoadButton(R"([{"target": {"object": "p"}, "component": "Probe", "method": "Ping"}])");
  With([&] {
    const auto a = b.onClick.AddListener([&] { Hear("a"); });
    b.onClick.AddListener([&] { Hear("b"); });
    b.onClick.RemoveListener(a);
    b.onClick.RemoveListener(a);      // twice: nothing more happens
    b.onClick.RemoveListener(12345);  // never added
  });
  ui.ClickDirect(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P.ping", "b"}));
  Lines().clear();
  // At this point "b" is the only code listener left. The next click is down to P.ping, which
  // shows that the listener from the scene file is not touched.
  With([&] { b.onClick.RemoveAllListeners(); });
  ui.ClickDirect(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P.ping"}));
  EXPECT_EQ(b.onClick.SceneListeners().size(), 1u);
}

// One way to open or close the path to a button. The setup gets a new button and the panel that is
// its parent, and delivered says whether a click should still reach the listener.
struct GateCase {
  std::string name;
  std::function<void(Button&, SceneObject& panel)> setup;
  bool delivered;
};

TEST_F(ClickDispatch, ReachesOnlyInteractableActiveButtonsUnderInteractableGroups) {
  const std::vector<GateCase> cases = {
      {"plain", [](Button&, SceneObject&) {}, true},
      {"not interactable", [](Button& b, SceneObject&) { b.SetInteractable(false); }, false},
      {"component disabled", [](Button& b, SceneObject&) { b.SetEnabled(false); }, false},
      {"object inactive", [](Button& b, SceneObject&) { b.Object().SetActive(false); }, false},
      {"parent inactive", [](Button&, SceneObject& p) { p.SetActive(false); }, false},
      {"ancestor group not interactable",
       [](Button&, SceneObject& p) { p.AddComponent<PanelGroup>().interactable = false; }, false},
      {"inner group interactable, outer not",
       [](Button& b, SceneObject& p) {
         // An inner group cannot win back what an outer one has switched off: false on the panel
         // and true on the button still gives no click.
         p.AddComponent<PanelGroup>().interactable = false;
         b.Object().AddComponent<PanelGroup>().interactable = true;
       },
       false},
      {"disabled group does not count",
       [](Button&, SceneObject& p) {
         // The same setting as in the case where the click is held back, but the group component
         // itself is disabled, so its false is ignored and the click arrives.
         auto& g = p.AddComponent<PanelGroup>();
         g.interactable = false;
         g.SetEnabled(false);
       },
       true},
      {"group alpha 0 alone does not gate", [](Button&, SceneObject& p) { p.AddComponent<PanelGroup>().alpha = 0.0f; },
       true},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& panel = Element("Panel" + std::to_string(i), 400, 300, 400, 400);
    // The index advances only here, after the panel's name has used it, so both share a number:
    // Panel0 holds B0. The 100 x 40 button sits at the centre of its 400 x 400 panel.
    Button& b = ButtonAt("B" + std::to_string(i++), 400, 300, &panel);
    With([&] {
      // Added before the setup runs, so silence after the click means that the click was held back
      // and not that nobody was listening.
      b.onClick.AddListener([&] { Hear("click"); });
      c.setup(b, panel);
    });
    // The list belongs to the device and lives through the whole loop; without this, a click heard
    // in an earlier case would count for the present one.
    Lines().clear();
    ui.ClickDirect(b);
    EXPECT_EQ(!Lines().empty(), c.delivered);
    // The button's own record of the press has to agree with what the listener heard, in the cases
    // that deliver as well as in those that don't.
    EXPECT_EQ(b.LastPressDelivered(), c.delivered);
    With([&] { panel.SetActive(false); });  // out of the way of the next case
  }
}

TEST_F(ClickDispatch, ListenersOfDestroyedTargetsAreSkipped) {
  Button& b = LoadButton(R"([
    {"target": {"object": "p"}, "component": "Probe", "method": "Ping"},
    {"target": {"object": "q"}, "component": "Probe", "method": "Ping"}])");
  With([&] {
    Probe* q = Harness::FindObject(d, "Q")->GetComponent<Probe>();
    // The first argument makes Q's Probe the owner of this listener, though the lambda itself
    // doesn't use it. The listener goes when its owner goes, while "free" has no owner and stays.
    b.onClick.AddListener(*q, [&] { Hear("owned by Q"); });
    b.onClick.AddListener([&] { Hear("free"); });
    Objects::Destroy(*Harness::FindObject(d, "P"));
    Objects::Destroy(*q);  // the component only: Q stays, its Probe goes
  });
  // A full frame runs between the destruction and the click, so the test says nothing about a
  // click within the same frame.
  h.Step();
  ui.ClickDirect(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"free"}));
  EXPECT_EQ(b.onClick.CodeListenerCount(), 1u);  // the dead owner's listener is dropped
}

TEST_F(ClickDispatch, AFailingListenerIsLoggedAndTheNextStillRuns) {
  // Two failures, each followed by a listener that works. The order is Fail, Ping, the throwing
  // lambda, then "after", so a failure must not stop the rest of the scene listeners nor the rest
  // of the code listeners.
  Button& b = LoadButton(R"([
    {"target": {"object": "p"}, "component": "Probe", "method": "Fail"},
    {"target": {"object": "p"}, "component": "Probe", "method": "Ping"}])");
  With([&] { b.onClick.AddListener([] { throw PlatformError("code failed"); }); });
  With([&] { b.onClick.AddListener([&] { Hear("after"); }); });
  ui.ClickDirect(b);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P.ping", "after"}));
  // A failing scene listener is logged with its component and method in front of the message. For
  // the lambda, only the message is looked for.
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Probe.Fail: probe failed"));
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "code failed"));
}

TEST_F(ClickDispatch, BadSceneListenersFailTheLoadWithTheirPath) {
  // A listener array that must not load, and a piece of the text its error has to contain.
  struct Bad {
    std::string listeners;
    std::string message;
  };
  const std::vector<Bad> cases = {
      {R"([{"target": {"object": "p"}, "component": "NoSuchType", "method": "Ping"}])", "unknown component type"},
      {R"([{"target": {"object": "p"}, "component": "Probe", "method": "Pong"}])", "no bindable method 'Pong'"},
      {R"([{"target": {"object": "p"}, "component": "Probe", "method": "Add", "arg": "three"}])", "takes an int"},
      {R"([{"target": {"object": "p"}, "component": "Probe", "method": "Ping", "arg": 1}])", "takes no argument"},
      {R"([{"target": {"object": "p"}, "component": "SceneObject", "method": "Destroy"}])", "SceneObject has no"},
      {R"([{"target": {"object": "nobody"}, "component": "Probe", "method": "Ping"}])", "nobody"},
      {R"([{"component": "Probe", "method": "Ping"}])", "without \"target\""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listeners);
    // Each text gets its own scene name, Bad0, Bad1 and so on, because they go into the same
    // harness one after another.
    const std::string name = "Bad" + std::to_string(i++);
    h.AddSceneText(name, ButtonScene(c.listeners));
    try {
      h.LoadScene(d, name);
      // Reached only when the load did not throw. It records the failure and lets the remaining
      // cases run, whereas an exception of another type would leave the loop.
      ADD_FAILURE() << "loaded";
    } catch (const AssetLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The error must also lead to the field at fault, so its path has to mention onClick and not
      // just the scene.
      EXPECT_NE(e.Path().find("onClick"), std::string::npos) << e.Path();
    }
  }
}

}  // namespace
}  // namespace redline::testing
