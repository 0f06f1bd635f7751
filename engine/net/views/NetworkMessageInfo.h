#pragma once

#include <cstdint>

namespace redline {

class NetworkView;

// Who a remote call or stream came from, as the server stamped it: handlers trust this, never
// an actor number carried in the arguments.
struct NetworkMessageInfo {
  int32_t senderActor = 0;
  // The shared network clock when the server relayed it (the sender's own clock for a call
  // that runs locally).
  double serverTime = 0;
  NetworkView* view = nullptr;
};

}  // namespace redline
