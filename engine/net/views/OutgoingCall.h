#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/RemoteTarget.h"
#include "net/protocol/Value.h"

namespace redline {

// A remote call this device sent, as recorded for tests and tools.
struct OutgoingCall {
  int32_t viewId = 0;
  std::string method;
  RemoteTarget target = RemoteTarget::All;
  ValueArray arguments;
};

}  // namespace redline
