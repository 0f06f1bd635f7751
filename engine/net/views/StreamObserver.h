#pragma once

#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkStream.h"

namespace redline {

// A component a network view observes: the owner writes its state at each send tick and the
// other devices read it, both in OnSerializeView.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) = 0;
};

}  // namespace redline
