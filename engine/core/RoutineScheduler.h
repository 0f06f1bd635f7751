#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "core/Routine.h"

namespace redline {

class Component;

// Steps one device's timed routines once per frame (step 6).
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine);
  void Step();
  // Stops every routine the component owns (deactivation, destruction, StopAllRoutines).
  void StopOwnedBy(const Component& owner);
  void Shutdown();
  std::size_t RunningCount() const;

 private:
  struct Entry {
    std::coroutine_handle<Routine::promise_type> handle;
    std::shared_ptr<detail::RoutineState> state;
    std::weak_ptr<Component> owner;
    const Component* ownerRaw;
  };
  bool Resume(Entry& e);  // false once the routine has ended
  static void Finish(Entry& e);

  std::vector<Entry> entries_;
};

}  // namespace redline
