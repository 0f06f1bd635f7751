/*
 * Asks for the current network system on each call and keeps no client or room of its own.
 */
#include "multiplayer/DeviceRoom.h"

#include "net/views/NetworkSystem.h"

namespace redline {

RoomClient& DeviceRoom::Client() { return NetworkSystem::Current().Client(); }

size_t DeviceRoom::PlayerCount() {
  const CurrentRoom* room = Client().Room();
  return room ? room->PlayerCount() : 0;
}

}  // namespace redline
