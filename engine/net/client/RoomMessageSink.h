#pragma once

#include "net/protocol/Messages.h"

namespace redline {

// Where a room client hands the room's object traffic: the networked-object layer above it.
// Called during the client's Pump, or when held messages are released, in arrival order.
class RoomMessageSink {
 public:
  virtual ~RoomMessageSink() = default;
  virtual void OnCreateObject(const msg::CreateObject&) {}
  virtual void OnDestroyObject(const msg::DestroyObject&) {}
  virtual void OnRemoteCall(const msg::RemoteCall&) {}
  virtual void OnStream(const msg::Stream&) {}
  virtual void OnSceneLoad(const msg::LoadScene&) {}
};

}  // namespace redline
