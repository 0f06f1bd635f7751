/*
 * Collects key, touch, mouse and text input as it arrives and turns it into one steady state per
 * frame. The calls that report input only record it; nothing they report shows until Update runs.
 * Update clears the previous frame's edges, replays the queue through Apply, takes over the mouse
 * position and text, and moves the axes last, from the resulting keys. Events that Apply refuses
 * stay queued in order for the next Update, so quick input is spread over several frames.
 */
#include "input/InputSystem.h"

#include <algorithm>
#include <memory>

#include "core/Device.h"
#include "core/Errors.h"

namespace redline {

InputSystem::InputSystem() {
  axes_.emplace_back(AxisSettings::Horizontal());
  axes_.emplace_back(AxisSettings::Vertical());
}

// Creates the system on first use and hands it to the device, so later calls find the same one.
InputSystem& InputSystem::Of(Device& device) {
  if (auto* s = device.FindSystem<InputSystem>()) return *s;
  return device.AddSystem(std::make_unique<InputSystem>());
}

void InputSystem::PressKey(KeyCode key) { pending_.push_back({EventKind::KeyDown, static_cast<int>(key), {}}); }
void InputSystem::ReleaseKey(KeyCode key) { pending_.push_back({EventKind::KeyUp, static_cast<int>(key), {}}); }
void InputSystem::BeginTouch(int id, Vector2 p) { pending_.push_back({EventKind::TouchBegin, id, p}); }
void InputSystem::MoveTouch(int id, Vector2 p) { pending_.push_back({EventKind::TouchMove, id, p}); }
void InputSystem::EndTouch(int id) { pending_.push_back({EventKind::TouchEnd, id, {}}); }
void InputSystem::CancelTouch(int id) { pending_.push_back({EventKind::TouchCancel, id, {}}); }
// Only the last position before an update counts.
void InputSystem::MoveMouse(Vector2 p) { pendingMouse_ = p; }
void InputSystem::TypeText(std::string utf8) { pendingText_ += utf8; }

void InputSystem::SetAxis(AxisSettings settings) {
  for (auto& a : axes_)
    if (a.Settings().name == settings.name) {
      // Takes effect at once, and the replaced axis starts again from zero even while its keys are
      // held.
      a = InputAxis(std::move(settings));
      return;
    }
  axes_.emplace_back(std::move(settings));
}

const InputAxis* InputSystem::FindAxis(std::string_view name) const {
  for (const auto& a : axes_)
    if (a.Settings().name == name) return &a;
  return nullptr;
}

const InputAxis& InputSystem::AxisOrThrow(std::string_view name) const {
  const InputAxis* a = FindAxis(name);
  if (!a) throw PlatformError("Input axis " + std::string(name) + " is not set up");
  return *a;
}

float InputSystem::Axis(std::string_view name) const { return AxisOrThrow(name).Value(); }
float InputSystem::AxisRaw(std::string_view name) const { return AxisOrThrow(name).RawValue(); }

const Touch* InputSystem::FindTouch(int id) const {
  for (const auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void InputSystem::UpdateInput(Device& device) { Update(device.Clock().unscaledFrameTime); }

// Applies one event unless its key or touch already changed phase this frame; returns false to
// keep it (and the later events of the same key or touch) for the next frame.
bool InputSystem::Apply(const Event& e, std::vector<int>& keysChanged, std::vector<int>& touchesChanged) {
  const auto changed = [](const std::vector<int>& v, int code) { return std::find(v.begin(), v.end(), code) != v.end(); };
  switch (e.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      const bool down = e.kind == EventKind::KeyDown;
      const auto k = static_cast<std::size_t>(e.code);
      // A negative code becomes huge in the cast, so this one test drops codes on either side of
      // the range.
      if (k >= kKeys) return true;
      if (held_[k] == down) return true;  // repeats change nothing
      // A down and an up queued together give a press in this frame and the release in the next.
      if (changed(keysChanged, e.code)) return false;
      held_[k] = down;
      (down ? pressed_ : released_)[k] = true;
      keysChanged.push_back(e.code);
      return true;
    }
    case EventKind::TouchBegin: {
      if (FindTouch(e.code)) return true;  // already down
      if (changed(touchesChanged, e.code)) return false;
      touches_.push_back({e.code, TouchPhase::Began, e.position, {}});
      touchesChanged.push_back(e.code);
      return true;
    }
    case EventKind::TouchMove: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.code; });
      if (it == touches_.end()) return true;
      // A touch that began this frame keeps its Began phase and starting position; the move waits.
      if (it->phase != TouchPhase::Stationary && it->phase != TouchPhase::Moved) return false;
      // Moves within one frame add up: x going from 10 to 13 to 18 leaves a delta of 8.
      it->delta += e.position - it->position;
      it->position = e.position;
      it->phase = TouchPhase::Moved;
      return true;
    }
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.code; });
      if (it == touches_.end()) return true;
      // A touch that began or moved this frame shows that first and ends in a later update.
      if (it->phase != TouchPhase::Stationary) return false;
      it->phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
      touchesChanged.push_back(e.code);
      return true;
    }
  }
  return true;
}

void InputSystem::Update(float dt) {
  pressed_.fill(false);
  released_.fill(false);
  // Must precede the phase reset below, which would turn ended touches back into live ones. They
  // stay readable for the one frame in which they ended.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }

  std::vector<int> keysChanged, touchesChanged;
  std::vector<std::pair<bool, int>> blocked;  // (is key, code) held back to keep per-item order
  std::deque<Event> later;
  for (const Event& e : pending_) {
    const bool isKey = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
    // The flag keeps a key and a touch with the same number apart.
    const std::pair<bool, int> item{isKey, e.code};
    // With down, up, down queued for one key, the up waits. The second down must wait too: tried
    // now, it would look like a repeat and be dropped.
    if (std::find(blocked.begin(), blocked.end(), item) != blocked.end() || !Apply(e, keysChanged, touchesChanged)) {
      blocked.push_back(item);
      later.push_back(e);
    }
  }
  pending_ = std::move(later);

  mouseDelta_ = pendingMouse_ - mouse_;
  mouse_ = pendingMouse_;
  typed_ = std::move(pendingText_);
  // A moved-from string has unspecified contents, so it is emptied before new text is appended.
  pendingText_.clear();

  for (auto& a : axes_) {
    const AxisSettings& s = a.Settings();
    // A key hidden from the game counts as released here, so axes agree with Input::GetKey.
    const auto heldKey = [&](KeyCode k) { return k != KeyCode::None && GameSees(k) && Key(k); };
    a.Update(heldKey(s.negative) || heldKey(s.altNegative), heldKey(s.positive) || heldKey(s.altPositive), dt);
  }
}

}  // namespace redline
