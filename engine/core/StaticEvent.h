#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/ErrorReporting.h"

namespace redline {

// An event that code subscribes to by handler. A raise runs over a snapshot of the handlers,
// so a handler may unsubscribe itself or others while it runs; a handler whose owning
// component is gone is dropped; an error in one handler is logged and the next still runs.
template <class... Args>
class StaticEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // A handler with no owner lives until it is unsubscribed.
  Id Subscribe(Handler handler) { return Add({}, false, std::move(handler)); }
  // A handler owned by a component: held weakly, skipped once the component is destroyed.
  Id Subscribe(const Component& owner, Handler handler) {
    return Add(const_cast<Component&>(owner).weak_from_this(), true, std::move(handler));
  }
  // Removing an id that is not subscribed does nothing.
  void Unsubscribe(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }

  void Raise(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      Component* owner = nullptr;
      std::shared_ptr<Component> keep;
      if (e.owned) {
        keep = e.owner.lock();
        if (!keep) {
          Unsubscribe(e.id);
          continue;
        }
        owner = keep.get();
      }
      RunGuarded(owner, "event handler", [&] { e.handler(args...); });
    }
  }

 private:
  struct Entry {
    Id id;
    std::weak_ptr<Component> owner;
    bool owned;
    Handler handler;
  };
  Id Add(std::weak_ptr<Component> owner, bool owned, Handler handler) {
    const Id id = ++nextId_;
    entries_.push_back({id, std::move(owner), owned, std::move(handler)});
    return id;
  }

  std::vector<Entry> entries_;
  Id nextId_ = 0;
};

}  // namespace redline
