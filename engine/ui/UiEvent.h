#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/ErrorReporting.h"
#include "core/Reflection.h"
#include "ui/SceneListener.h"

namespace redline {

// A widget event (a click, a value change) with two kinds of listeners kept apart: those set
// in scene data and those added in code. Invoke runs over a snapshot taken when it starts:
// scene listeners first, then code listeners in the order added; listeners added or removed
// meanwhile count from the next invoke. A listener whose target (or owning component) is
// destroyed is skipped; an error in one listener is logged and the next still runs.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Handle = std::uint64_t;

  // A listener that lives until it is removed.
  Handle AddListener(Handler handler) { return Add({}, false, std::move(handler)); }
  // A listener tied to a component: skipped, then dropped, once the component is destroyed,
  // so handlers may capture the component safely.
  Handle AddListener(const Component& owner, Handler handler) {
    return Add(const_cast<Component&>(owner).weak_from_this(), true, std::move(handler));
  }
  // Removing a handle that is not there does nothing.
  void RemoveListener(Handle handle) {
    std::erase_if(code_, [handle](const Entry& e) { return e.handle == handle; });
  }
  // Removes the code-added listeners only; scene listeners stay.
  void RemoveAllListeners() { code_.clear(); }
  std::size_t CodeListenerCount() const { return code_.size(); }
  const std::vector<SceneListener>& SceneListeners() const { return scene_; }
  std::vector<SceneListener>& MutableSceneListeners() { return scene_; }

  void Invoke(Args... args) {
    const std::vector<SceneListener> scene = scene_;
    const std::vector<Entry> code = code_;
    for (const SceneListener& l : scene) l.Invoke();
    for (const Entry& e : code) {
      std::shared_ptr<Component> keep;
      if (e.owned) {
        keep = e.owner.lock();
        if (!keep) {
          RemoveListener(e.handle);
          continue;
        }
      }
      RunGuarded(keep.get(), "listener", [&] { e.handler(args...); });
    }
  }

 private:
  struct Entry {
    Handle handle;
    std::weak_ptr<Component> owner;
    bool owned;
    Handler handler;
  };
  Handle Add(std::weak_ptr<Component> owner, bool owned, Handler handler) {
    const Handle h = ++next_;
    code_.push_back({h, std::move(owner), owned, std::move(handler)});
    return h;
  }

  std::vector<SceneListener> scene_;
  std::vector<Entry> code_;
  Handle next_ = 0;
};

// Scene data for an event: its list of scene listeners.
template <class... Args>
void ReadJsonValue(const nlohmann::json& value, UiEvent<Args...>& out, LoadContext& ctx) {
  FieldCodec<std::vector<SceneListener>>::Read(value, out.MutableSceneListeners(), ctx);
}

}  // namespace redline
