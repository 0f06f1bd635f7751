/*
 * Session state lives in a slot of its device, and Current picks the current device's. Starting
 * again simply overwrites role and peer, while Stop restores the initial values.
 */
#include "replicated/ReplicationSession.h"

#include "core/Device.h"

namespace redline {

ReplicationSession& ReplicationSession::Of(Device& device) { return device.Slot<ReplicationSession>(); }

ReplicationSession& ReplicationSession::Current() { return Of(Device::Current()); }

void ReplicationSession::StartHost(std::int32_t localPeer) {
  running_ = true;
  server_ = true;
  localPeer_ = localPeer;
}

void ReplicationSession::StartClient(std::int32_t localPeer) {
  running_ = true;
  server_ = false;
  localPeer_ = localPeer;
}

void ReplicationSession::Stop() {
  running_ = false;
  server_ = false;
  localPeer_ = -1;
}

}  // namespace redline
