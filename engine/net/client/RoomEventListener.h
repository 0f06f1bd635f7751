#pragma once

#include <cstdint>

#include "net/protocol/Value.h"

namespace redline {

// Receives raised events: the code, the content and the sender's actor as the server stamped it.
class RoomEventListener {
 public:
  virtual ~RoomEventListener() = default;
  virtual void OnEvent(uint8_t code, const Value& content, int32_t senderActor) = 0;
};

}  // namespace redline
