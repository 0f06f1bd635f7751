/*
 * Gives game code static access to the input state of whichever device is current, looking that
 * device's input system up again on every call.
 */
#include "input/Input.h"

#include <string>

#include "core/Device.h"
#include "core/Errors.h"
#include "input/InputSystem.h"

namespace redline {
namespace {
InputSystem& Current() { return InputSystem::Of(Device::Current()); }
}  // namespace

float Input::GetAxis(std::string_view name) { return Current().Axis(name); }
float Input::GetAxisRaw(std::string_view name) { return Current().AxisRaw(name); }
// A key that GameSees rejects reads as not held; the two edge queries below share this gate.
bool Input::GetKey(KeyCode key) { return Current().GameSees(key) && Current().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GameSees(key) && Current().KeyPressed(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().GameSees(key) && Current().KeyReleased(key); }
int Input::TouchCount() { return Current().TouchCount(); }
Vector2 Input::MousePosition() { return Current().MousePosition(); }
bool Input::HasTouchScreen() { return Current().HasTouchScreen(); }

Touch Input::GetTouch(int index) {
  const auto& touches = Current().Touches();
  // With two touches only 0 and 1 pass. A negative index has to stop here, since the cast below
  // would make it huge.
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw PlatformError("Touch index " + std::to_string(index) + " is out of range");
  return touches[static_cast<std::size_t>(index)];
}

}  // namespace redline
