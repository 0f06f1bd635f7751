// Hit testing and pointer routing: topmost element, groups that let pointers through,
// pointer-up to the pressed element, per-pointer state, drags and the frame step.
#include "UiFixture.h"
#include "input/InputSystem.h"
#include "ui/EventTrigger.h"
#include "ui/PanelGroup.h"

namespace redline::testing {
namespace {

using Pointers = UiFixture;

// Back covers x 200 to 600 and y 100 to 500, Front x 350 to 450, Child x 275 to 325. So (400, 300)
// lies in Back and Front, (300, 300) in Back and Child, and (250, 450) in Back alone.
TEST_F(Pointers, HitTestPicksTheTopmostBlockingElement) {
  SceneObject& back = Element("Back", 400, 300, 400, 400);
  SceneObject& front = Element("Front", 400, 300, 100, 100);  // later sibling: drawn over Back
  SceneObject& child = Element("Child", 300, 300, 50, 50, &back);
  EXPECT_EQ(ui.ElementAt({400, 300}), &front);
  EXPECT_EQ(ui.ElementAt({300, 300}), &child);
  EXPECT_EQ(ui.ElementAt({250, 450}), &back);
  // The fixture gives the canvas object no Image, so the expected result is null. The condition
  // keeps the check valid if the canvas should ever get one.
  EXPECT_EQ(ui.ElementAt({10, 10}), canvas->GetComponent<Image>() ? &canvas->Object() : nullptr);

  // An invisible group that still blocks keeps the hit; one that lets pointers through passes
  // it to what lies behind.
  auto& group = With([&]() -> PanelGroup& { return front.AddComponent<PanelGroup>(); });
  group.alpha = 0.0f;
  EXPECT_EQ(ui.ElementAt({400, 300}), &front);
  group.blocksPointer = false;
  EXPECT_EQ(ui.ElementAt({400, 300}), &back);
  // Graphics that are off or not targets are not hit either.
  With([&] { child.GetComponent<Image>()->raycastTarget = false; });
  // With Child no longer a target, the same point falls through to its parent behind it.
  EXPECT_EQ(ui.ElementAt({300, 300}), &back);
  With([&] { back.GetComponent<Image>()->SetEnabled(false); });
  // Front doesn't reach x 300, so once Back's image is off too, nothing is left to hit there.
  EXPECT_EQ(ui.ElementAt({300, 300}), nullptr);
}

// The overlay is created after the button and covers the whole screen, so it lies in front. Click
// reports whether the button was reached: true while the overlay lets pointers through, false once
// it blocks, with no second line heard.
TEST_F(Pointers, ClickThroughANonBlockingOverlayReachesTheButtonBehind) {
  Button& b = ButtonAt("B", 400, 300);
  SceneObject& overlay = Element("Overlay", 400, 300, 800, 600);
  With([&] {
    auto& g = overlay.AddComponent<PanelGroup>();
    g.alpha = 0.0f;
    g.blocksPointer = false;
    b.onClick.AddListener([&] { Hear("click"); });
  });
  EXPECT_TRUE(ui.Click(b));
  EXPECT_EQ(Lines().size(), 1u);
  With([&] { overlay.GetComponent<PanelGroup>()->blocksPointer = true; });
  EXPECT_FALSE(ui.Click(b));
  EXPECT_EQ(Lines().size(), 1u);
}

// Records the pointer events an element gets.
struct Watch {
  // Borrowed, not owned. The listeners capture this Watch by pointer, so both it and the list must
  // outlive the events; name and k are captured by value because they are gone when an event
  // arrives.
  std::vector<std::string>* lines;
  void Attach(UiFixture& f, SceneObject& o, const std::string& name) {
    f.With([&] {
      auto& t = o.AddComponent<EventTrigger>();
      for (auto k : {EventTrigger::Kind::PointerDown, EventTrigger::Kind::PointerUp, EventTrigger::Kind::PointerClick,
                     EventTrigger::Kind::BeginDrag, EventTrigger::Kind::Drag, EventTrigger::Kind::EndDrag})
        t.AddEntry(k).AddListener([this, name, k](const PointerEvent& e) {
          lines->push_back(name + " " + EventTrigger::KindName(k) + " " + std::to_string(e.pointerId));
        });
    });
  }
};

TEST_F(Pointers, PointerUpGoesToThePressedElementAfterTheFingerSlidesOff) {
  SceneObject& a = Element("A", 200, 300, 100, 100);
  SceneObject& b = Element("B", 600, 300, 100, 100);
  Watch w{&Lines()};
  w.Attach(*this, a, "A");
  w.Attach(*this, b, "B");
  // A single move of 400 pixels passes the drag threshold, so it brings both BeginDrag and Drag.
  // The release happens over B, yet PointerUp and EndDrag go to A. There is no PointerClick, as
  // the pointer left the pressed element, and B hears nothing.
  ui.Press({200, 300});
  ui.MoveTo({600, 300});
  ui.Release({600, 300});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A PointerDown 0", "A BeginDrag 0", "A Drag 0", "A PointerUp 0",
                                               "A EndDrag 0"}));
}

TEST_F(Pointers, EachTouchIsItsOwnPointer) {
  SceneObject& gas = Element("Gas", 600, 100, 100, 100);
  SceneObject& brake = Element("Brake", 200, 100, 100, 100);
  Watch w{&Lines()};
  w.Attach(*this, gas, "Gas");
  w.Attach(*this, brake, "Brake");
  ui.Press({600, 100}, 1);
  ui.Press({200, 100}, 2);
  ui.Release({200, 100}, 2);
  // Lifting pointer 2 leaves pointer 1 pressed, so Gas can still get its own up and click
  // afterwards.
  EXPECT_TRUE(With([&] { return UiEventSystem::Of(d).IsPointerDown(1); }));
  ui.Release({600, 100}, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Gas PointerDown 1", "Brake PointerDown 2", "Brake PointerUp 2",
                                               "Brake PointerClick 2", "Gas PointerUp 1", "Gas PointerClick 1"}));
}

TEST_F(Pointers, DragsStartAfterTheThresholdAndCarryPositions) {
  SceneObject& wheel = Element("Wheel", 400, 300, 200, 200);
  std::vector<std::string> seen;
  With([&] {
    auto& t = wheel.AddComponent<EventTrigger>();
    t.AddEntry(EventTrigger::Kind::BeginDrag).AddListener([&](const PointerEvent& e) {
      // The casts to int keep the expected texts short, "412" instead of "412.000000". The canvas
      // is an overlay, so PressCamera() is null and the line ends in "overlay".
      seen.push_back("begin " + std::to_string(int(e.position.x)) + " press " + std::to_string(int(e.pressPosition.x)) +
                     (e.PressCamera() ? " camera" : " overlay"));
    });
    t.AddEntry(EventTrigger::Kind::Drag).AddListener([&](const PointerEvent& e) {
      seen.push_back("drag " + std::to_string(int(e.position.x)) + " delta " + std::to_string(int(e.delta.x)));
    });
    t.AddEntry(EventTrigger::Kind::EndDrag).AddListener([&](const PointerEvent&) { seen.push_back("end"); });
    t.AddEntry(EventTrigger::Kind::PointerClick).AddListener([&](const PointerEvent&) { seen.push_back("click"); });
  });
  // Released over the element it dragged: the click comes before the end of the drag.
  ui.Drag({{400, 300}, {405, 300}, {412, 300}, {420, 300}});
  // The move to 405 is too short and leaves no line. At 412 the drag begins, and its first delta
  // is 7, counted from 405, not 12 from the press; the next is 420 - 412 = 8.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin 412 press 400 overlay", "drag 412 delta 7", "drag 420 delta 8",
                                            "click", "end"}));
  seen.clear();
  ui.Drag({{400, 300}, {409, 300}, {400, 300}});  // never past the threshold: a plain click
  EXPECT_EQ(seen, (std::vector<std::string>{"click"}));
}

TEST_F(Pointers, TouchesFedToTheInputSystemReachTheUiInTheFrame) {
  Button& b = ButtonAt("B", 400, 300);
  With([&] { b.onClick.AddListener([&] { Hear("click"); }); });
  InputSystem& in = InputSystem::Of(d);
  in.BeginTouch(4, {400, 300});
  h.Step();
  // A touch that has only begun makes no click. The press is handled in this frame, and the click
  // follows in the frame that sees the touch end.
  EXPECT_TRUE(Lines().empty());
  in.EndTouch(4);
  h.Step();
  EXPECT_EQ(Lines().size(), 1u);
  // The mouse is a pointer too.
  in.MoveMouse({400, 300});
  in.PressKey(KeyCode::Mouse0);
  // Press and release of the mouse button are fed in separate frames, as with the touch, so the UI
  // sees one after the other.
  h.Step();
  in.ReleaseKey(KeyCode::Mouse0);
  h.Step();
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(Pointers, AllHandlersOnTheElementGetTheEvent) {
  SceneObject& e = Element("E", 400, 300, 100, 100);
  With([&] {
    e.AddComponent<EventTrigger>().AddEntry(EventTrigger::Kind::PointerDown).AddListener([&](const PointerEvent&) {
      Hear("first trigger");
    });
    auto& second = e.AddComponent<EventTrigger>();
    // Asking twice for the same kind must keep the earlier listener: "second a" and "second b" are
    // both heard, after the trigger that was added to the element first.
    second.GetOrAddEntry(EventTrigger::Kind::PointerDown).AddListener([&](const PointerEvent&) { Hear("second a"); });
    second.GetOrAddEntry(EventTrigger::Kind::PointerDown).AddListener([&](const PointerEvent&) { Hear("second b"); });
  });
  ui.Tap({400, 300});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first trigger", "second a", "second b"}));
}

}  // namespace
}  // namespace redline::testing
