/*
 * Sends ad requests to the provider under increasing ids and brings the answers back to the
 * listeners stored under those ids. Initialize, Load and Show each go through Record before they
 * call the provider. Pump later advances the provider by one frame and passes what comes out to
 * Deliver, which looks up the id and makes the callback. The request log only grows, while a
 * listener entry goes away with its request's final answer or at Shutdown.
 */
#include "ads/AdToolkit.h"

#include <algorithm>

#include "core/Component.h"
#include "core/Device.h"
#include "core/ErrorReporting.h"
#include "core/Errors.h"

namespace redline {
namespace {

// A component listener's weak handle, aliased to the listener interface inside it.
template <class L>
std::weak_ptr<L> HandleOf(L& listener) {
  // Casts across from the listener interface to the Component base of the same object. The result
  // is null for a class that isn't a component, and the lock below also fails for a component that
  // no shared_ptr owns.
  auto* component = dynamic_cast<Component*>(&listener);
  std::shared_ptr<Component> owner = component ? component->weak_from_this().lock() : nullptr;
  if (!owner) throw PlatformError("An ad listener given by reference must be a live component");
  // Shares the component's ownership count but points at the listener interface, so the weak
  // handle made from it expires together with the component.
  return std::shared_ptr<L>(owner, &listener);
}

// Keeps the address of the interface itself, which is what ListenedBy compares. An expired
// listener gives an empty handle.
template <class L>
std::weak_ptr<void> AsVoid(const std::weak_ptr<L>& listener) {
  return std::weak_ptr<void>(listener.lock());
}

}  // namespace

AdToolkit& AdToolkit::Of(Device& device) {
  if (auto* toolkit = device.FindSystem<AdToolkit>()) return *toolkit;
  return device.AddSystem(std::make_unique<AdToolkit>());
}

AdToolkit& AdToolkit::Current() { return Of(Device::Current()); }

// Stores the listeners even when all handles are empty. It has to run before the provider is
// called, because the id it returns is the only link between an answer and its listener.
std::uint64_t AdToolkit::Record(Request request, Listeners listeners) {
  const std::uint64_t id = nextRequest_++;
  request.frame = frame_;
  requests_.push_back(std::move(request));
  listeners_[id] = std::move(listeners);
  return id;
}

void AdToolkit::Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitializationListener> listener) {
  // Noted now because the weak handle in the log may expire later, and then couldn't show whether
  // a listener had been given.
  const bool had = !listener.expired();
  const auto id = Record({.kind = Request::Kind::Initialize,
                          .gameId = gameId,
                          .testMode = testMode,
                          .listener = AsVoid(listener),
                          .hadListener = had},
                         {.initialization = listener});
  provider_.Initialize(id, gameId, testMode);
}

void AdToolkit::Initialize(const std::string& gameId, bool testMode, AdInitializationListener& listener) {
  // HandleOf throws before anything is recorded, so a refused listener leaves no request in the
  // log.
  Initialize(gameId, testMode, HandleOf(listener));
}

void AdToolkit::Load(const std::string& placement, std::weak_ptr<AdLoadListener> listener) {
  LoadWith(placement, std::move(listener), nullptr);
}

// Shared by both kinds of load: kept is null for an ordinary one, and otherwise owns the listener
// until the entry is erased.
void AdToolkit::LoadWith(const std::string& placement, std::weak_ptr<AdLoadListener> listener,
                         std::shared_ptr<void> kept) {
  const bool had = !listener.expired();
  const auto id = Record(
      {.kind = Request::Kind::Load, .placement = placement, .listener = AsVoid(listener), .hadListener = had},
      {.load = listener, .kept = std::move(kept)});
  provider_.Load(id, placement);
}

void AdToolkit::Load(const std::string& placement, AdLoadListener& listener) { Load(placement, HandleOf(listener)); }

void AdToolkit::LoadKeepingListener(const std::string& placement, std::shared_ptr<AdLoadListener> listener) {
  // The same listener goes in twice, once as the weak handle used for the call and once as the
  // owner that keeps that handle alive.
  LoadWith(placement, listener, listener);
}

void AdToolkit::Show(const std::string& placement, std::weak_ptr<AdShowListener> listener) {
  ShowWith(placement, std::move(listener), nullptr);
}

void AdToolkit::ShowWith(const std::string& placement, std::weak_ptr<AdShowListener> listener,
                         std::shared_ptr<void> kept) {
  const bool had = !listener.expired();
  const auto id = Record(
      {.kind = Request::Kind::Show, .placement = placement, .listener = AsVoid(listener), .hadListener = had},
      {.show = listener, .kept = std::move(kept)});
  provider_.Show(id, placement);
}

void AdToolkit::Show(const std::string& placement, AdShowListener& listener) { Show(placement, HandleOf(listener)); }

void AdToolkit::ShowKeepingListener(const std::string& placement, std::shared_ptr<AdShowListener> listener) {
  ShowWith(placement, listener, listener);
}

int AdToolkit::CountRequests(Request::Kind kind) const {
  return static_cast<int>(
      std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.kind == kind; }));
}

void AdToolkit::Pump(Device&) {
  // Counted before delivery, so a request made inside a callback is logged with the current frame.
  // Requests made before the first Pump have frame 0.
  ++frame_;
  // Answers to requests made while these are delivered come out of a later Advance.
  for (const AdEvent& event : provider_.Advance()) Deliver(event);
}

void AdToolkit::Deliver(const AdEvent& event) {
  auto it = listeners_.find(event.request);
  // An answer whose entry is gone, for example after Shutdown, is dropped.
  if (it == listeners_.end()) return;
  // A copy, because the entry may be erased on the next line and a callback may change the map. It
  // also holds a kept listener until its last callback has returned.
  const Listeners listeners = it->second;
  if (event.IsFinal()) listeners_.erase(it);

  using Kind = AdEvent::Kind;
  const auto call = [](auto& handle, const char* callback, auto&& f) {
    // The locked pointer keeps the listener alive through its own callback, even if the callback
    // drops the last other owner.
    auto listener = handle.lock();
    if (!listener) return;
    // The component pointer is null for a listener that isn't a component.
    RunGuarded(dynamic_cast<Component*>(listener.get()), callback, [&] { f(*listener); });
  };
  switch (event.kind) {
    case Kind::InitializationComplete:
      call(listeners.initialization, "OnInitializationComplete",
           [&](AdInitializationListener& l) { l.OnInitializationComplete(); });
      break;
    case Kind::InitializationFailed:
      call(listeners.initialization, "OnInitializationFailed", [&](AdInitializationListener& l) {
        l.OnInitializationFailed(event.initializationError, event.message);
      });
      break;
    case Kind::Loaded:
      call(listeners.load, "OnAdLoaded", [&](AdLoadListener& l) { l.OnAdLoaded(event.placement); });
      break;
    case Kind::LoadFailed:
      call(listeners.load, "OnAdFailedToLoad",
           [&](AdLoadListener& l) { l.OnAdFailedToLoad(event.placement, event.loadError, event.message); });
      break;
    case Kind::ShowFailure:
      call(listeners.show, "OnAdShowFailure",
           [&](AdShowListener& l) { l.OnAdShowFailure(event.placement, event.showError, event.message); });
      break;
    case Kind::ShowStart:
      call(listeners.show, "OnAdShowStart", [&](AdShowListener& l) { l.OnAdShowStart(event.placement); });
      break;
    case Kind::ShowClick:
      call(listeners.show, "OnAdShowClick", [&](AdShowListener& l) { l.OnAdShowClick(event.placement); });
      break;
    case Kind::ShowComplete:
      call(listeners.show, "OnAdShowComplete",
           [&](AdShowListener& l) { l.OnAdShowComplete(event.placement, event.completionState); });
      break;
  }
}

// Also releases the listeners held by the Keeping requests. The request log stays readable.
void AdToolkit::Shutdown(Device&) { listeners_.clear(); }

}  // namespace redline
