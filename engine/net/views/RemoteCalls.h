#pragma once

#include "net/views/RemoteCallReceiver.h"
#include "net/views/RemoteMethodBuilder.h"

namespace redline {

// Gives component type T its table, built once from T's static
// DescribeRemoteCalls(RemoteMethodBuilder<T>&), which may name private methods:
//   class CarHealth : public NetworkedComponent, public RemoteCalls<CarHealth> { ... };
template <class T>
class RemoteCalls : public RemoteCallReceiver {
 public:
  const RemoteMethodTable& RemoteMethods() const override {
    static const RemoteMethodTable table = [] {
      RemoteMethodTable t;
      RemoteMethodBuilder<T> builder(t);
      T::DescribeRemoteCalls(builder);
      return t;
    }();
    return table;
  }
};

}  // namespace redline
