#pragma once

#include <memory>

#include "core/DeviceSystem.h"
#include "core/Task.h"
#include "net/client/RoomClientListener.h"

namespace redline {

class Device;
class NetworkSystem;

// What the game does online as it starts: connects the device to the room server and signs
// the player in (resuming the cached session), saying in the device's log how each went. The
// menus take it from there; a connect they ask for while this one is on its way joins it.
class OnlineCheckIn : public DeviceSystem, private RoomClientListener {
 public:
  // Adds it to a device set up by DeviceSetup and starts both.
  static OnlineCheckIn& Start(Device& device);
  explicit OnlineCheckIn(NetworkSystem& network);
  ~OnlineCheckIn() override;

  void Shutdown(Device&) override;

 private:
  static Task<void> SignIn(std::weak_ptr<int> alive);
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;

  NetworkSystem* network_;
  // Sign-in answers arriving after the device went are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace redline
