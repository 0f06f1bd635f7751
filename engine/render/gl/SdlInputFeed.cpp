/*
 * Drains SDL's event queue and translates each event into calls on the device's input system. Keys
 * pass through MapKey, while mouse positions pass through FromWindow and fingers are scaled
 * directly, so both end up in bottom-left pixel coordinates. The mouse button flag and the finger
 * table persist between events, because a move or release only makes sense against the press that
 * came before it.
 */
#include "render/gl/SdlInputFeed.h"

#include <SDL.h>

#include "core/Device.h"
#include "input/InputSystem.h"
#include "render/gl/SdlWindow.h"

namespace redline {

KeyCode SdlInputFeed::MapKey(std::int32_t k) {
  // SDL's letter and digit codes are consecutive, so an offset is enough: SDLK_c becomes
  // KeyCode::A + 2. This needs the KeyCode letters and digits to stay consecutive and in the same
  // order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// SDL sends SDL_TEXTINPUT events only while text input is started, and Feed takes typed text from
// those events alone.
SdlInputFeed::SdlInputFeed(SdlWindow& window) : window_(window) { SDL_StartTextInput(); }

bool SdlInputFeed::TouchScreenPresent() {
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  return false;
}

// Scales window units to drawable pixels, which differ on high-density displays. In a
// 720-unit-high window with 1440 pixel rows, y = 0 becomes 1439. Sizes are clamped to 1 so that a
// zero-sized window cannot divide by zero.
Vector2 SdlInputFeed::FromWindow(float x, float y) const {
  const float w = static_cast<float>(std::max(1, window_.Width())), h = static_cast<float>(std::max(1, window_.Height()));
  const float sx = static_cast<float>(window_.PixelWidth()) / w, sy = static_cast<float>(window_.PixelHeight()) / h;
  // SDL counts rows from the top; the pointer sits at the pixel's centre.
  return {(x + 0.5f) * sx, (h - y - 0.5f) * sy};
}

// Returns the touch number held by a finger, assigning one only when begin is set. An unknown
// finger that merely moves or lifts gets -1, which Feed ignores.
int SdlInputFeed::TouchFor(std::int64_t finger, bool begin) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!begin) return -1;
  int id = kMouseTouch + 1;
  // The map is ordered by finger, not by touch number, so the scan repeats until a whole pass
  // finds no clash. With numbers 2 and 1 stored in that order, the first pass moves id from 1 to
  // 2, the second to 3, and the third confirms 3.
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto& [f, used] : fingers_)
      if (used == id) { ++id; taken = true; }
  }
  fingers_[finger] = id;
  return id;
}

void SdlInputFeed::UpdateInput(Device& device) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Feed(device, e);
}

void SdlInputFeed::Feed(Device& device, const SDL_Event& e) {
  InputSystem& in = InputSystem::Of(device);
  switch (e.type) {
    case SDL_QUIT:
      device.App().Quit();
      break;
    case SDL_WINDOWEVENT:
      // A close event names its window, so closing some other SDL window does not quit the game.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == window_.Id()) device.App().Quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      if (e.type == SDL_KEYDOWN) in.PressKey(k);
      else in.ReleaseKey(k);
      break;
    }
    case SDL_TEXTINPUT:
      in.TypeText(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      // Fingers arrive as their own events below; accepting SDL's mouse copy would report the same
      // contact again as the mouse touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      in.MoveMouse(p);
      if (mouseDown_) in.MoveTouch(kMouseTouch, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      in.MoveMouse(p);
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Comparing with mouseDown_ means a repeated press or a stray release cannot begin or end
        // the touch twice.
        if (down && !mouseDown_) in.BeginTouch(kMouseTouch, p);
        // SDL reports any movement before the release; a move here would hold the end back a frame.
        if (!down && mouseDown_) in.EndTouch(kMouseTouch);
        mouseDown_ = down;
      } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
        const KeyCode k = e.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2;
        if (down) in.PressKey(k);
        else in.ReleaseKey(k);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to 0..1 from the top left: (0.25, 0.25) in a 1280 x 720
      // drawable becomes (320, 540).
      const Vector2 p{e.tfinger.x * static_cast<float>(window_.PixelWidth()),
                      (1.0f - e.tfinger.y) * static_cast<float>(window_.PixelHeight())};
      const int id = TouchFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) in.BeginTouch(id, p);
      else if (e.type == SDL_FINGERMOTION) in.MoveTouch(id, p);
      else {
        in.EndTouch(id);
        // Frees the number for the next finger. Without this the table would grow, and a reused
        // finger id would get its old number back.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace redline
