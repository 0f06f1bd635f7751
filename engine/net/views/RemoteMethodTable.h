#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/Value.h"
#include "net/views/NetworkMessageInfo.h"

namespace redline {

class Component;

// The remote-call methods of one component type, by name, with the wire types of their
// parameters. A handler may take a const NetworkMessageInfo& as its last parameter to read the
// true sender.
class RemoteMethodTable {
 public:
  struct Method {
    std::string name;
    std::vector<Value::Type> parameters;  // Null: any value
    std::function<void(Component&, const ValueArray&, const NetworkMessageInfo&)> invoke;

    // Count and types match, and every float is finite.
    bool Accepts(const ValueArray& arguments) const;
  };

  const Method* Find(std::string_view name) const {
    auto found = std::find_if(methods.begin(), methods.end(), [&](const Method& m) { return m.name == name; });
    return found == methods.end() ? nullptr : &*found;
  }
  void Add(Method method) { methods.push_back(std::move(method)); }

 private:
  std::vector<Method> methods;
};

}  // namespace redline
