/*
 * Adds the multiplayer component classes to the global type registry in one call. The headers
 * included above supply the class definitions that the Add templates are given, so a new component
 * here needs both its include and its Add line.
 */
#include "multiplayer/MultiplayerTypes.h"

#include "core/TypeRegistry.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/CarSpawnertemp.h"
#include "multiplayer/ChatManager.h"
#include "multiplayer/ConnectOnClick.h"
#include "multiplayer/ConnectionLostNotice.h"
#include "multiplayer/InviteManager.h"
#include "multiplayer/JoinOrCreateRoom.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/MatchExit.h"
#include "multiplayer/MatchStartButton.h"
#include "multiplayer/MatchmakingManager.h"
#include "multiplayer/MyNetworkManager.h"
#include "multiplayer/RegionSelector.h"
#include "multiplayer/RoomManagerUI.h"
#include "multiplayer/offlineCarSpawner.h"

namespace redline {

void RegisterMultiplayerTypes() {
  // Bound by reference, so the types land in the shared registry and not in a local copy.
  auto& r = TypeRegistry::Global();
  r.Add<MatchStartButton>();
  r.Add<CarSpawner>();
  r.Add<offlineCarSpawner>();
  r.Add<CarSpawnertemp>();
  r.Add<MatchmakingManager>();
  r.Add<LobbyManager>();
  r.Add<RoomManagerUI>();
  r.Add<JoinOrCreateRoom>();
  r.Add<ConnectOnClick>();
  r.Add<MyNetworkManager>();
  r.Add<RegionSelector>();
  r.Add<ChatManager>();
  r.Add<InviteManager>();
  r.Add<ConnectionLostNotice>();
  r.Add<MatchExit>();
}

}  // namespace redline
