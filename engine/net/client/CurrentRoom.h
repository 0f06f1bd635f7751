#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/RoomSnapshot.h"

namespace redline {

// The client's copy of the room it is in, kept up to date from the server's reports.
class CurrentRoom {
 public:
  // The entry of Properties() that holds the scene the master last published, so a
  // properties report of a room-wide load and the copy read the same.
  static constexpr std::string_view SceneProperty = "scene";

  explicit CurrentRoom(RoomSnapshot snapshot);

  const std::string& Name() const { return room.name; }
  size_t PlayerCount() const { return room.players.size(); }
  uint8_t MaxPlayers() const { return room.options.maxPlayers; }
  bool IsOpen() const { return room.options.open; }
  bool IsVisible() const { return room.options.visible; }
  // The custom properties, with the published scene under SceneProperty.
  const ValueMap& Properties() const { return room.options.properties; }
  const std::vector<std::string>& LobbyProperties() const { return room.options.lobbyProperties; }
  // Sorted by actor number.
  const std::vector<PlayerInfo>& Players() const { return room.players; }
  int32_t MasterActor() const { return room.masterActor; }
  int32_t LocalActor() const { return room.localActor; }
  const std::string& Scene() const { return room.scene; }
  // The number of the room-wide load that published Scene(); 0 before the first.
  uint32_t SceneLoad() const { return room.sceneLoad; }

  const PlayerInfo* FindPlayer(int32_t actor) const;
  PlayerInfo* FindPlayer(int32_t actor);

  void AddPlayer(PlayerInfo player);
  // The removed player, or an empty record for an unknown actor.
  PlayerInfo RemovePlayer(int32_t actor);
  void SetMaster(int32_t actor) { room.masterActor = actor; }
  void SetOpen(bool open) { room.options.open = open; }
  void SetVisible(bool visible) { room.options.visible = visible; }
  void SetScene(std::string scene, uint32_t load);
  void MergeProperties(const ValueMap& changes) { Merge(room.options.properties, changes); }

  // A null value removes its key.
  static void Merge(ValueMap& into, const ValueMap& changes);

 private:
  RoomSnapshot room;
};

}  // namespace redline
