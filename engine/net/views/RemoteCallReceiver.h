#pragma once

#include "net/views/RemoteMethodTable.h"

namespace redline {

// A component that answers remote calls made through its object's network view.
class RemoteCallReceiver {
 public:
  virtual ~RemoteCallReceiver() = default;
  virtual const RemoteMethodTable& RemoteMethods() const = 0;
};

}  // namespace redline
