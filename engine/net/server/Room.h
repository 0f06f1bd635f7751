#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/RoomListEntry.h"
#include "net/protocol/RoomSettings.h"
#include "net/protocol/RoomSnapshot.h"
#include "net/server/RoomCache.h"
#include "net/transport/TransportEvent.h"

namespace redline {

// One room on the server: its members by actor number, the master, the networked objects and
// who owns them, the cache for late joiners and the scene the master published. Actor numbers
// start at 1 and are never handed out twice in the room's life.
class Room {
 public:
  struct Member {
    LinkId link = 0;
    PlayerInfo info;
  };
  // What one member adds to every snapshot of the room: its actor, its longest nickname and
  // its properties, as written.
  static size_t SnapshotBytes(size_t propertyBytes) { return 4 + 1 + 32 + propertyBytes; }
  struct NetworkObject {
    int32_t owner = 0;
    std::vector<int32_t> viewIds;
  };

  Room(std::string name, RoomSettings options, uint64_t order, int32_t viewsPerActor = 1000);

  const std::string& Name() const { return name; }
  const RoomSettings& Options() const { return options; }
  RoomSettings& Options() { return options; }
  // Creation order within the namespace; random joins take the oldest match.
  uint64_t Order() const { return order; }

  bool IsFull() const;
  bool IsEmpty() const { return members.empty(); }
  size_t PlayerCount() const { return members.size(); }
  int32_t Master() const { return master; }
  const std::map<int32_t, Member>& Members() const { return members; }
  Member* FindMember(int32_t actor);
  // Every member's SnapshotBytes together.
  size_t PlayerBytes() const;

  // Returns the new actor number; the first member becomes master.
  int32_t AddMember(LinkId link, std::string nickname, ValueMap properties);
  // Removes the member and re-chooses the master (the lowest remaining actor) when it was the
  // master. Returns the objects the member owned, now forgotten, and drops them and what it
  // sent from the cache, except its calls to scene objects: those stay with the room, as the
  // objects do.
  std::vector<NetworkObject> RemoveMember(int32_t actor);

  // Fails when an id is already used.
  bool AddObject(int32_t owner, const std::vector<int32_t>& viewIds);
  // The object whose first view is rootView, if any.
  const NetworkObject* FindObject(int32_t rootView) const;
  // 0 for a view that belongs to no created object.
  int32_t ViewOwner(int32_t viewId) const;
  void RemoveObject(int32_t rootView);
  size_t ObjectCount() const { return objects.size(); }

  RoomCache& Cache() { return cache; }
  const RoomCache& Cache() const { return cache; }

  // A room-wide load: the old scene's cached creations and calls are dropped with it.
  uint32_t PublishScene(std::string sceneName);
  const std::string& Scene() const { return scene; }
  // How many room-wide loads there have been; creations name the one they were made in.
  uint32_t SceneLoad() const { return sceneLoad; }

  // Merges custom properties; a null value removes its key.
  void MergeProperties(const ValueMap& changes);

  RoomSnapshot Snapshot(int32_t localActor) const;
  RoomListEntry ListEntry() const;

 private:
  std::string name;
  RoomSettings options;
  uint64_t order;
  int32_t viewsPerActor;
  std::map<int32_t, Member> members;
  int32_t nextActor = 1;
  int32_t master = 0;
  std::map<int32_t, NetworkObject> objects;  // by first view id
  std::map<int32_t, int32_t> viewRoots;      // every view id -> its object's first view id
  RoomCache cache;
  std::string scene;
  uint32_t sceneLoad = 0;
};

}  // namespace redline
