#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace redline {

class Component;

// Delayed calls by method name (Invoke / InvokeRepeating) of one device, on game time.
class DelayedCalls {
 public:
  void Add(Component& owner, std::string_view method, double due, float rate);
  void Cancel(const Component& owner, std::string_view method);  // empty name: all of them
  bool IsPending(const Component& owner, std::string_view method) const;
  // Runs the calls due at the given game time, in due order (ties in the order added).
  void Run(double now);

 private:
  struct Entry {
    std::weak_ptr<Component> owner;
    const Component* ownerRaw;
    std::string method;
    double due;
    float rate;  // < 0: once
    std::uint64_t sequence;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  std::uint64_t sequence_ = 0;
};

}  // namespace redline
