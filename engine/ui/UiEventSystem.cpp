/*
 * Turns touches, mouse input and typed keys into handler calls on scene objects. DispatchUi feeds
 * the input system's state to the pointer methods; a press runs a hit test and stores the objects
 * it found in a record per pointer id, and later moves and releases work from that record.
 * Handlers can call back into the system, so records are copied or looked up again around
 * deliveries. Typed text and editing keys take a separate path, to the one selected widget that
 * presses set.
 */
#include "ui/UiEventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Device.h"
#include "core/ErrorReporting.h"
#include "core/SceneObject.h"
#include "input/InputSystem.h"
#include "ui/BeginDragHandler.h"
#include "ui/Canvas.h"
#include "ui/DragHandler.h"
#include "ui/EndDragHandler.h"
#include "ui/Graphic.h"
#include "ui/InputField.h"
#include "ui/PanelGroup.h"
#include "ui/PointerClickHandler.h"
#include "ui/PointerDownHandler.h"
#include "ui/PointerUpHandler.h"
#include "ui/ScreenRect.h"
#include "ui/Selectable.h"
#include "ui/TextInputHandler.h"

namespace redline {
namespace {

template <class H>
bool HasHandler(const SceneObject& o) {
  // An inactive or disabled handler does not count, so a search with FindUp climbs past it to the
  // next ancestor.
  for (const auto& c : o.Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

bool HasDragHandler(const SceneObject& o) {
  return HasHandler<BeginDragHandler>(o) || HasHandler<DragHandler>(o) || HasHandler<EndDragHandler>(o);
}

// The element itself or its nearest ancestor that passes the test.
template <class F>
SceneObject* FindUp(SceneObject* o, F&& test) {
  for (; o; o = o->Parent())
    if (test(*o)) return o;
  return nullptr;
}

// Calls every active handler of type H on the object, each at its own error boundary.
template <class H, class F>
void Deliver(SceneObject* o, const char* callback, F&& call) {
  if (!o) return;
  // The copy holds shared ownership, so a handler may add or remove components without breaking
  // the loop or freeing the one being called. Activity is tested just before each call, so a
  // handler that an earlier one disabled is skipped.
  const std::vector<std::shared_ptr<Component>> snapshot = o->Components();
  for (const auto& c : snapshot)
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled())
      RunGuarded(c.get(), callback, [&] { call(*h); });
}

// Walks parents before children and siblings in order, so the last entry in hits is the one drawn
// on top. An inactive object cuts off its whole subtree, while one without a ScreenRect, or whose
// rectangle misses the point, still has its children tested.
void CollectHits(SceneObject& o, Vector2 p, std::vector<Graphic*>& hits) {
  if (!o.ActiveInHierarchy()) return;
  if (const ScreenRect* rect = o.GetComponent<ScreenRect>()) {
    for (Graphic* g : o.GetComponents<Graphic>())
      if (g->raycastTarget && g->Enabled() && PanelGroup::EffectiveBlocksPointer(o) && rect->ContainsScreenPoint(p)) {
        hits.push_back(g);
        // One matching graphic is enough for an object; further ones would only repeat it in the
        // list.
        break;
      }
  }
  for (SceneObject* child : o.Children()) CollectHits(*child, p, hits);
}

}  // namespace

UiEventSystem& UiEventSystem::Of(Device& device) {
  InputSystem::Of(device);
  if (auto* s = device.FindSystem<UiEventSystem>()) return *s;
  return device.AddSystem(std::make_unique<UiEventSystem>(device));
}

void UiEventSystem::SetScreenSize(Vector2 size) {
  screenSize_ = size;
  for (Canvas* c : device_.GetWorld().FindComponents<Canvas>(true)) c->FitToScreen(size);
}

UiEventSystem::Hit UiEventSystem::HitTest(Vector2 p) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : device_.GetWorld().FindComponents<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRoot() && (c->IsOverlay() || c->Camera())) canvases.push_back(c);
  // Overlays sort before camera canvases whatever their order values: an overlay with sortOrder 0
  // precedes a camera canvas with 5. The stable sort leaves equal canvases in the order they were
  // found.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsOverlay() != b->IsOverlay()) return a->IsOverlay();
    return a->sortOrder > b->sortOrder;
  });
  for (Canvas* c : canvases) {
    std::vector<Graphic*> hits;
    CollectHits(c->Object(), p, hits);
    // The first canvas with a hit ends the search, so canvases behind it are never asked.
    if (!hits.empty()) return {&hits.back()->Object(), hits.back(), c->CameraHandle()};
  }
  return {};
}

PointerEvent UiEventSystem::EventFor(int id, const Pointer& p, Vector2 delta) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pressCamera = p.camera;
  e.pressed = p.pressed.Get();
  e.dragging = p.dragging;
  return e;
}

void UiEventSystem::PointerDown(int id, Vector2 position) {
  // A second press with the same id first closes the old one, so its pressed object still gets
  // pointer-up and a running drag gets its end, but no click.
  if (pointers_.count(id)) PointerCancel(id);
  const Hit hit = HitTest(position);
  Pointer p;
  p.pressPosition = p.position = position;
  p.camera = hit.camera;
  SceneObject* down = FindUp(hit.object, HasHandler<PointerDownHandler>);
  SceneObject* click = FindUp(hit.object, HasHandler<PointerClickHandler>);
  SceneObject* drag = FindUp(hit.object, HasDragHandler);
  if (down) p.pressed = down->Handle();
  else if (click) p.pressed = click->Handle();
  if (click) p.clickTarget = click->Handle();
  if (drag) p.dragTarget = drag->Handle();
  // Stored before selection and delivery, so handlers called from here already find the pointer
  // down.
  pointers_[id] = p;

  SceneObject* select = FindUp(hit.object, HasHandler<Selectable>);
  // A press with no active Selectable at or above the hit clears the selection.
  Select(select ? select->GetComponent<Selectable>() : nullptr);

  PointerEvent e = EventFor(id, p, {});
  Deliver<PointerDownHandler>(down, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiEventSystem::PointerMove(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  const Vector2 delta = position - p.position;
  // Updated even when nothing can be dragged or the threshold is not reached, so each delta covers
  // one step only. With a threshold of 10, two moves of 6 along one axis start the drag on the
  // second, at distance 12 but with delta 6.
  p.position = position;
  SceneObject* drag = p.dragTarget.Get();
  if (!drag) return;
  if (!p.dragging) {
    if (Vector2::Distance(position, p.pressPosition) < dragThreshold_) return;
    p.dragging = true;
    PointerEvent e = EventFor(id, p, delta);
    Deliver<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  auto again = pointers_.find(id);  // a handler may have pressed the same pointer anew
  // A record made by a new press has dragging false, so the old movement is not delivered to it.
  // Otherwise the move that begins a drag also sends its first OnDrag.
  if (again == pointers_.end() || !again->second.dragging) return;
  PointerEvent e = EventFor(id, again->second, delta);
  Deliver<DragHandler>(again->second.dragTarget.Get(), "OnDrag", [&](DragHandler& h) { h.OnDrag(e); });
}

void UiEventSystem::PointerUp(int id, Vector2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A release at a new position counts as a move first, so a press at (0, 0) released at (30, 0)
  // can begin a drag here and send its events before pointer-up.
  if (position != it->second.position) PointerMove(id, position);
  it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const Pointer p = it->second;
  // Erased before any delivery, so a handler that presses the same id again keeps its new record;
  // the rest works from the copy.
  pointers_.erase(it);

  PointerEvent e = EventFor(id, p, {});
  Deliver<PointerUpHandler>(p.pressed.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(e); });

  SceneObject* clickTarget = p.clickTarget.Get();
  // Dragging the click target itself leaves the click possible; only a drag on another object
  // rules it out.
  const bool draggedOther = p.dragging && p.dragTarget.Get() != clickTarget;
  if (clickTarget && !draggedOther) {
    // Tested after the pointer-up handlers, so what they moved or hid counts. Releasing over a
    // different child of the click target still finds the same object.
    SceneObject* under = FindUp(HitTest(position).object, HasHandler<PointerClickHandler>);
    if (under == clickTarget)
      Deliver<PointerClickHandler>(clickTarget, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  }
  // The end of the drag comes last, after pointer-up and a possible click, and its target is
  // resolved only now.
  if (p.dragging)
    Deliver<EndDragHandler>(p.dragTarget.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(e); });
}

// Ends a press as PointerUp does, but without a final move or a click.
void UiEventSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const Pointer p = it->second;
  pointers_.erase(it);
  PointerEvent e = EventFor(id, p, {});
  Deliver<PointerUpHandler>(p.pressed.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  if (p.dragging)
    Deliver<EndDragHandler>(p.dragTarget.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(e); });
}

void UiEventSystem::Select(Component* widget) {
  Component* old = selected_.Get();
  if (old == widget) return;
  // Set before the callbacks, so a handler that asks for the selection sees the new widget. Only
  // text input handlers are told; other widgets change silently.
  selected_ = widget ? Ref<Component>::FromRaw(widget) : Ref<Component>();
  if (auto* t = dynamic_cast<TextInputHandler*>(old))
    RunGuarded(old, "OnDeselected", [&] { t->OnDeselected(); });
  if (auto* t = dynamic_cast<TextInputHandler*>(widget))
    RunGuarded(widget, "OnSelected", [&] { t->OnSelected(); });
}

void UiEventSystem::TypeText(std::string_view utf8) {
  Component* c = selected_.Get();
  // DispatchUi calls this every frame, so empty text is dropped here.
  if (auto* t = dynamic_cast<TextInputHandler*>(c); t && !utf8.empty())
    RunGuarded(c, "OnTypedText", [&] { t->OnTypedText(utf8); });
}

void UiEventSystem::EditKey(KeyCode key) {
  Component* c = selected_.Get();
  if (auto* t = dynamic_cast<TextInputHandler*>(c)) RunGuarded(c, "OnEditKey", [&] { t->OnEditKey(key); });
}

void UiEventSystem::DispatchUi(Device& device) {
  InputSystem* in = device.FindSystem<InputSystem>();
  if (!in) return;
  for (const Touch& t : in->Touches()) {
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.id, t.position); break;
      case TouchPhase::Moved: PointerMove(t.id, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t.id, t.position); break;
      case TouchPhase::Cancelled: PointerCancel(t.id); break;
    }
  }
  const Vector2 mouse = in->MousePosition();
  // Press and release are tested separately, so a click that starts and ends within one frame
  // still gets both calls.
  if (in->KeyPressed(KeyCode::Mouse0)) PointerDown(PointerEvent::kMouse, mouse);
  else if (in->Key(KeyCode::Mouse0) && in->MouseDelta() != Vector2::Zero()) PointerMove(PointerEvent::kMouse, mouse);
  if (in->KeyReleased(KeyCode::Mouse0)) PointerUp(PointerEvent::kMouse, mouse);

  // Text follows the pointers, so a field selected by this frame's press receives this frame's
  // typing.
  TypeText(in->TypedText());
  for (KeyCode k : {KeyCode::Backspace, KeyCode::Return})
    if (in->KeyPressed(k)) EditKey(k);
  // Read last, so that keyboard capture reflects selection changes made earlier in this call.
  const auto* field = dynamic_cast<const InputField*>(selected_.Get());
  in->SetKeyboardCaptured(field != nullptr && field->IsFocused());
}

}  // namespace redline
