#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/DeviceSystem.h"
#include "core/math/Vector2.h"
#include "input/InputAxis.h"
#include "input/KeyCode.h"
#include "input/Touch.h"

namespace redline {

class Device;

// The input of one device. The harness or a window backend feeds raw events at any time; the
// input update (frame step 1) turns them into this frame's state: keys held, pressed and
// released, named axes, touches with phases and deltas, the mouse, and typed text.
// Each key and each touch changes phase at most once a frame: a press and release fed between
// two frames shows as pressed in one frame and released in the next.
class InputSystem : public DeviceSystem {
 public:
  InputSystem();

  // The device's input system, added on first use.
  static InputSystem& Of(Device& device);

  // Feeding.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void BeginTouch(int id, Vector2 position);
  void MoveTouch(int id, Vector2 position);
  void EndTouch(int id);
  void CancelTouch(int id);
  void MoveMouse(Vector2 position);
  void TypeText(std::string utf8);
  // Adds an axis or replaces the one of the same name.
  void SetAxis(AxisSettings settings);
  // Whether the device has a screen that takes touches. A device is taken for a phone until
  // the window backend, which can ask the system, says otherwise.
  void SetTouchScreen(bool present) { touchScreen_ = present; }
  bool HasTouchScreen() const { return touchScreen_; }

  // While a text field has the keyboard (the UI says so at each dispatch), the game's reads
  // through Input, and the axes from the next update on, see no keyboard key: typing into a
  // chat does not drive the car. Mouse buttons, and this system's own key reads (which the UI
  // uses), are not affected.
  void SetKeyboardCaptured(bool captured) { keyboardCaptured_ = captured; }
  bool KeyboardCaptured() const { return keyboardCaptured_; }
  // A key as the game sees it: not held, pressed or released while the keyboard is captured.
  bool GameSees(KeyCode key) const { return !keyboardCaptured_ || IsMouseButton(key); }

  // This frame's state.
  bool Key(KeyCode key) const { return held_[Index(key)]; }
  bool KeyPressed(KeyCode key) const { return pressed_[Index(key)]; }
  bool KeyReleased(KeyCode key) const { return released_[Index(key)]; }
  // Throws PlatformError for an axis that is not set up.
  float Axis(std::string_view name) const;
  float AxisRaw(std::string_view name) const;
  bool HasAxis(std::string_view name) const { return FindAxis(name) != nullptr; }
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int id) const;
  Vector2 MousePosition() const { return mouse_; }
  Vector2 MouseDelta() const { return mouseDelta_; }
  // Text typed since the last frame, UTF-8.
  const std::string& TypedText() const { return typed_; }

  void UpdateInput(Device& device) override;
  // Runs the input update with an explicit frame time (used by UpdateInput).
  void Update(float unscaledFrameTime);

 private:
  enum class EventKind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel };
  struct Event {
    EventKind kind;
    int code;  // key index or touch id
    Vector2 position;
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static bool IsMouseButton(KeyCode k) { return k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2; }
  const InputAxis* FindAxis(std::string_view name) const;
  const InputAxis& AxisOrThrow(std::string_view name) const;
  bool Apply(const Event& e, std::vector<int>& keysChanged, std::vector<int>& touchesChanged);

  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};
  std::vector<InputAxis> axes_;
  std::vector<Touch> touches_;
  std::deque<Event> pending_;
  Vector2 mouse_;
  Vector2 mouseDelta_;
  Vector2 pendingMouse_;
  std::string typed_;
  std::string pendingText_;
  bool touchScreen_ = true;
  bool keyboardCaptured_ = false;
};

}  // namespace redline
