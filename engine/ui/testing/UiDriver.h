#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/math/Vector2.h"

namespace redline {

class Button;
class Device;
class Dropdown;
class InputField;
class Label;
class ScreenRect;
class SceneObject;
class Slider;
class UiEventSystem;

// Operates a device's UI as a player would, at once (outside the frame loop): pointers go
// through hit testing and the UI event system, so gating, pressed-object routing and
// listeners behave as in play. Each call runs with the device current.
class UiDriver {
 public:
  explicit UiDriver(Device& device);

  // The screen centre of an element.
  Vector2 CentreOf(const ScreenRect& rect) const;
  Vector2 CentreOf(const SceneObject& element) const;
  // The element that takes a pointer at a screen point (none: nothing there).
  SceneObject* ElementAt(Vector2 point) const;

  void Press(Vector2 point, int pointer = 0);
  void MoveTo(Vector2 point, int pointer = 0);
  void Release(Vector2 point, int pointer = 0);
  void Cancel(int pointer = 0);
  void Tap(Vector2 point, int pointer = 0);
  // Press at the first point, move through the rest, release at the last.
  void Drag(const std::vector<Vector2>& path, int pointer = 0);

  // Taps the button's centre; returns whether the element there leads to the button (its
  // own element or a child of it), which says nothing about whether it was interactable.
  bool Click(const Button& button);
  // Clicks the button without hit testing, as the event system would (gating still applies).
  void ClickDirect(Button& button);
  // Taps the field to select it, then types the text (a '\b' is a Backspace).
  void Type(InputField& field, std::string_view text);
  // Presses on the slider where the value lies and releases there.
  void SetSlider(Slider& slider, float value);
  // Opens the dropdown by tapping it, then taps the option's item.
  void Choose(Dropdown& dropdown, int index);
  // What the label shows (markup stripped when rich text is on).
  static std::string Shown(const Label& label);

 private:
  UiEventSystem& Events() const;
  Device& device_;
};

}  // namespace redline
