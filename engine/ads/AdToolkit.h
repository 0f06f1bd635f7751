#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdInitializationListener.h"
#include "ads/AdLoadListener.h"
#include "ads/AdShowListener.h"
#include "ads/TestModeAdProvider.h"
#include "core/DeviceSystem.h"

namespace redline {

class Device;

// One device's ad toolkit. Requests return at once; their answers reach the listener given
// with them at the network pump of a later frame (step 3), never from inside a request, even
// one made by a listener while answers are being delivered. Listeners are held weakly (but see
// the Keeping requests): an answer for a listener that is gone is dropped. A listener that
// throws is logged like any other callback and the next answer is still delivered. The
// toolkit never changes the time scale.
class AdToolkit : public DeviceSystem {
 public:
  // What the game asked for, in order, for tests.
  struct Request {
    enum class Kind { Initialize, Load, Show };
    Kind kind = Kind::Initialize;
    std::string gameId = {};        // Initialize
    bool testMode = false;          // Initialize
    std::string placement = {};     // Load, Show
    std::weak_ptr<void> listener = {};  // the listener interface given, if any
    bool hadListener = false;
    std::int64_t frame = 0;

    // Whether the request named this listener (pass the interface pointer: the handle is it).
    bool ListenedBy(const void* listenerInterface) const {
      return hadListener && listener.lock().get() == listenerInterface;
    }
  };

  AdToolkit() = default;

  // The device's toolkit, added on first use.
  static AdToolkit& Of(Device& device);
  static AdToolkit& Current();

  // A listener given by reference must be a component (its handle is taken from it); any
  // other listener is given as a weak handle. An empty handle means no listener.
  void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitializationListener> listener = {});
  void Initialize(const std::string& gameId, bool testMode, AdInitializationListener& listener);
  bool IsInitialized() const { return provider_.IsInitialized(); }
  void Load(const std::string& placement, std::weak_ptr<AdLoadListener> listener);
  void Load(const std::string& placement, AdLoadListener& listener);
  void Show(const std::string& placement, std::weak_ptr<AdShowListener> listener);
  void Show(const std::string& placement, AdShowListener& listener);

  // These hold the listener until its last answer: for an answer that must still be acted on
  // once whoever asked is gone (a reward earned while its screen closed).
  void LoadKeepingListener(const std::string& placement, std::shared_ptr<AdLoadListener> listener);
  void ShowKeepingListener(const std::string& placement, std::shared_ptr<AdShowListener> listener);

  TestModeAdProvider& Provider() { return provider_; }
  const TestModeAdProvider& Provider() const { return provider_; }
  const std::vector<Request>& Requests() const { return requests_; }
  int CountRequests(Request::Kind kind) const;

  void Pump(Device& device) override;
  void Shutdown(Device& device) override;

 private:
  struct Listeners {
    std::weak_ptr<AdInitializationListener> initialization = {};
    std::weak_ptr<AdLoadListener> load = {};
    std::weak_ptr<AdShowListener> show = {};
    std::shared_ptr<void> kept = {};
  };
  std::uint64_t Record(Request request, Listeners listeners);
  void LoadWith(const std::string& placement, std::weak_ptr<AdLoadListener> listener, std::shared_ptr<void> kept);
  void ShowWith(const std::string& placement, std::weak_ptr<AdShowListener> listener, std::shared_ptr<void> kept);
  void Deliver(const AdEvent& event);

  TestModeAdProvider provider_;
  std::vector<Request> requests_;
  std::map<std::uint64_t, Listeners> listeners_;
  std::uint64_t nextRequest_ = 1;
  std::int64_t frame_ = 0;
};

}  // namespace redline
