#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "core/DeviceSystem.h"
#include "core/Ref.h"
#include "core/math/Vector2.h"
#include "input/KeyCode.h"
#include "ui/PointerEvent.h"

namespace redline {

class Canvas;
class Component;
class Device;
class Graphic;
class SceneObject;

// The UI events of one device (frame step 4). Each pointer (each touch, and the mouse) is
// followed on its own:
// - pointer-down goes to the nearest object, from the hit element up its parents, that has a
//   pointer-down handler, and to every active handler component on it; that object (or, when
//   none handles pointer-down, the one that handles clicks) is the pressed object;
// - pointer-up goes to the pressed object, wherever the pointer is released;
// - a click goes to the click handler of the element under the release point when it is the
//   one found at the press, unless a drag of another object began meanwhile;
// - a drag begins once the pointer is dragThreshold pixels from its press point, on the
//   nearest object with a drag handler, and carries the position and the press camera.
// A press selects the selectable widget under it (text fields then take typed text).
class UiEventSystem : public DeviceSystem {
 public:
  explicit UiEventSystem(Device& device) : device_(device) {}

  // The device's UI event system (and input system), added on first use.
  static UiEventSystem& Of(Device& device);

  // The screen overlay canvases cover; changing it lays them out again.
  Vector2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size);
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  struct Hit {
    SceneObject* object = nullptr;  // the element hit
    Graphic* graphic = nullptr;
    std::shared_ptr<const ScreenCamera> camera;  // of its canvas; none for an overlay
  };
  // The topmost element at a screen point that takes pointers: an active, enabled graphic
  // with raycastTarget whose panel groups block pointers. Overlays come first, then canvases
  // of higher sortOrder, then later elements in drawing order (children over parents).
  Hit HitTest(Vector2 screenPoint) const;

  // Pointer events, as the frame step feeds them from the input system; test drivers call
  // them directly.
  void PointerDown(int pointer, Vector2 position);
  void PointerMove(int pointer, Vector2 position);
  void PointerUp(int pointer, Vector2 position);
  void PointerCancel(int pointer);
  bool IsPointerDown(int pointer) const { return pointers_.count(pointer) > 0; }

  // Typed text and editing keys go to the selected widget.
  void TypeText(std::string_view utf8);
  void EditKey(KeyCode key);
  Component* Selected() const { return selected_.Get(); }
  void Select(Component* widget);

  void DispatchUi(Device& device) override;

 private:
  struct Pointer {
    Vector2 pressPosition;
    Vector2 position;
    std::shared_ptr<const ScreenCamera> camera;
    Ref<SceneObject> pressed;  // got pointer-down (or handles clicks)
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragTarget;
    bool dragging = false;
  };
  PointerEvent EventFor(int id, const Pointer& p, Vector2 delta) const;

  Device& device_;
  Vector2 screenSize_{1920.0f, 1080.0f};
  float dragThreshold_ = 10.0f;
  std::map<int, Pointer> pointers_;
  Ref<Component> selected_;
};

}  // namespace redline
