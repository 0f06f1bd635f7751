/*
 * Waits in a routine, then leaves the room if the client is still in one and loads the menu
 * without waiting for the leave to complete.
 */
#include "police/MenuReturn.h"

#include "core/Device.h"
#include "core/SceneManager.h"
#include "net/views/NetworkSystem.h"

namespace redline {

void MenuReturn::Begin(float seconds) { StartRoutine(ReturnAfter(seconds)); }

Routine MenuReturn::ReturnAfter(float seconds) {
  co_await WaitSeconds{seconds};
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  if (client.InRoom()) client.LeaveRoom();
  GetDevice().Scenes().LoadScene("MainMenu");
}

}  // namespace redline
