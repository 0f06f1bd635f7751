/*
 * Turns high-level UI actions into pointer and text events for the device's UiEventSystem. Press,
 * MoveTo, Release and Cancel each make the device current and send one event; the compound actions
 * work out a screen point from an element's rectangle and go through those. ClickDirect departs
 * from this by calling the button's handler itself.
 */
#include "ui/testing/UiDriver.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/InputField.h"
#include "ui/Label.h"
#include "ui/PointerEvent.h"
#include "ui/ScreenRect.h"
#include "ui/Slider.h"
#include "ui/UiEventSystem.h"

namespace redline {

UiDriver::UiDriver(Device& device) : device_(device) { UiEventSystem::Of(device); }

UiEventSystem& UiDriver::Events() const { return UiEventSystem::Of(device_); }

Vector2 UiDriver::CentreOf(const ScreenRect& rect) const {
  Device::Scope scope(device_);
  return rect.ScreenCenter();
}

Vector2 UiDriver::CentreOf(const SceneObject& element) const {
  const ScreenRect* r = element.GetComponent<ScreenRect>();
  // An element without a ScreenRect yields (0, 0), which Click, Type and Choose would then tap
  // like any other point.
  return r ? CentreOf(*r) : Vector2{};
}

SceneObject* UiDriver::ElementAt(Vector2 point) const {
  Device::Scope scope(device_);
  return Events().HitTest(point).object;
}

void UiDriver::Press(Vector2 point, int pointer) {
  Device::Scope scope(device_);
  Events().PointerDown(pointer, point);
}

void UiDriver::MoveTo(Vector2 point, int pointer) {
  Device::Scope scope(device_);
  Events().PointerMove(pointer, point);
}

void UiDriver::Release(Vector2 point, int pointer) {
  Device::Scope scope(device_);
  Events().PointerUp(pointer, point);
}

void UiDriver::Cancel(int pointer) {
  Device::Scope scope(device_);
  Events().PointerCancel(pointer);
}

void UiDriver::Tap(Vector2 point, int pointer) {
  Press(point, pointer);
  Release(point, pointer);
}

void UiDriver::Drag(const std::vector<Vector2>& path, int pointer) {
  if (path.empty()) return;
  Press(path.front(), pointer);
  // Starts at 1 because the press covers the first point; a path of one point is therefore a plain
  // tap.
  for (std::size_t i = 1; i < path.size(); ++i) MoveTo(path[i], pointer);
  Release(path.back(), pointer);
}

bool UiDriver::Click(const Button& button) {
  const Vector2 centre = CentreOf(button.Object());
  bool leads = false;
  // Climbs from the hit element to its ancestors, so a label inside the button counts. This runs
  // before the tap, whose listeners may change what lies at that point.
  for (SceneObject* o = ElementAt(centre); o && !leads; o = o->Parent()) leads = o == &button.Object();
  Tap(centre);
  return leads;
}

void UiDriver::ClickDirect(Button& button) {
  Device::Scope scope(device_);
  PointerEvent e;
  e.position = e.pressPosition = button.GetComponent<ScreenRect>() ? button.GetComponent<ScreenRect>()->ScreenCenter() : Vector2{};
  e.pressed = &button.Object();
  button.OnPointerClick(e);
}

void UiDriver::Type(InputField& field, std::string_view text) {
  Tap(CentreOf(field.Object()));
  Device::Scope scope(device_);
  std::string run;
  for (char c : text) {
    if (c == '\b') {
      // Flushes the pending text first so the Backspace deletes the right character: "ab\bc" sends
      // "ab", a Backspace, then "c".
      Events().TypeText(run);
      run.clear();
      Events().EditKey(KeyCode::Backspace);
    } else {
      run += c;
    }
  }
  Events().TypeText(run);
}

void UiDriver::SetSlider(Slider& slider, float value) {
  const ScreenRect* rect = slider.GetComponent<ScreenRect>();
  if (!rect) return;
  const float span = slider.MaxValue() - slider.MinValue();
  // On a 0 to 10 slider, 2.5 gives t = 0.25. Equal limits give 0 rather than a division by zero; t
  // is not clamped, so a value outside the limits lands off the rectangle.
  const float t = span == 0.0f ? 0.0f : (value - slider.MinValue()) / span;
  Vector2 point;
  {
    Device::Scope scope(device_);
    const auto c = rect->ScreenCorners();
    // Moves along two opposite edges by t and takes their midpoint, so the point stays on the
    // slider's centre line even when it is rotated.
    const Vector2 bottom = c[0] + (c[3] - c[0]) * t;
    const Vector2 top = c[1] + (c[2] - c[1]) * t;
    point = (bottom + top) * 0.5f;
  }
  Tap(point);
}

void UiDriver::Choose(Dropdown& dropdown, int index) {
  if (!dropdown.IsExpanded()) Tap(CentreOf(dropdown.Object()));
  // Looked up after the opening tap; if there is no item at the index, no second tap follows.
  if (SceneObject* item = dropdown.Item(index)) Tap(CentreOf(*item));
}

std::string UiDriver::Shown(const Label& label) { return label.ShownText(); }

}  // namespace redline
