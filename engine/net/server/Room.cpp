/*
 * Keeps a room's members, networked objects and properties in step with each other and with the
 * replay cache. Objects are indexed twice, by first view id and from each view id to that first
 * id, and both maps change together. A leaving member takes its objects out of both maps and the
 * cache. Snapshots and list entries are copies, so they don't follow later changes.
 */
#include "net/server/Room.h"

#include <algorithm>

#include "net/protocol/ValueCodec.h"

namespace redline {

Room::Room(std::string name, RoomSettings options, uint64_t order, int32_t viewsPerActor)
    : name(std::move(name)), options(std::move(options)), order(order), viewsPerActor(viewsPerActor) {
  // Null means "no such property", as in MergeProperties, so none is stored. this-> is needed
  // because the parameter of the same name has been moved from.
  std::erase_if(this->options.properties, [](const auto& entry) { return entry.second.IsNull(); });
}

// AddMember doesn't consult this, so the limit holds only when the caller asks first.
bool Room::IsFull() const { return options.maxPlayers != 0 && members.size() >= options.maxPlayers; }

Room::Member* Room::FindMember(int32_t actor) {
  auto found = members.find(actor);
  return found == members.end() ? nullptr : &found->second;
}

size_t Room::PlayerBytes() const {
  size_t bytes = 0;
  for (const auto& [actor, member] : members) bytes += SnapshotBytes(ValueCodec::MapBytes(member.info.properties));
  return bytes;
}

int32_t Room::AddMember(LinkId link, std::string nickname, ValueMap properties) {
  int32_t actor = nextActor++;
  std::erase_if(properties, [](const auto& entry) { return entry.second.IsNull(); });
  members[actor] = Member{link, PlayerInfo{actor, std::move(nickname), std::move(properties)}};
  // 0 stands for no master, the state of an empty room, so the first to join after everyone has
  // left becomes master too.
  if (master == 0) master = actor;
  return actor;
}

std::vector<Room::NetworkObject> Room::RemoveMember(int32_t actor) {
  members.erase(actor);
  // Comes after the erase so that the leaver can't be chosen again. The map is ordered by actor:
  // when 1 leaves 2, 5 and 7 behind, 2 takes over.
  if (master == actor) master = members.empty() ? 0 : members.begin()->first;
  std::vector<NetworkObject> removed;
  for (const auto& [root, object] : objects) {
    // Copied out first, because RemoveObject erases from objects and would invalidate this loop's
    // iterator.
    if (object.owner == actor) removed.push_back(object);
  }
  for (const NetworkObject& object : removed) {
    // This also drops calls that other members made to the leaver's objects, which DropSender
    // below wouldn't find.
    cache.DropObject(object.viewIds);
    RemoveObject(object.viewIds.front());
  }
  // With viewsPerActor at 1000, the leaver's call to view 12 stays and its call to view 2001 goes.
  cache.DropSender(actor, viewsPerActor);
  return removed;
}

bool Room::AddObject(int32_t owner, const std::vector<int32_t>& viewIds) {
  // No object is stored without a view; RemoveMember relies on this when it calls front().
  if (viewIds.empty()) return false;
  for (size_t i = 0; i < viewIds.size(); ++i) {
    if (viewRoots.contains(viewIds[i])) return false;
    // Looks only at the ids before this one, so {1001, 1002, 1001} is refused at the third.
    // Nothing is stored until all ids pass, so a refusal changes nothing.
    if (std::find(viewIds.begin(), viewIds.begin() + i, viewIds[i]) != viewIds.begin() + i) return false;
  }
  objects[viewIds.front()] = NetworkObject{owner, viewIds};
  for (int32_t view : viewIds) viewRoots[view] = viewIds.front();
  return true;
}

const Room::NetworkObject* Room::FindObject(int32_t rootView) const {
  auto found = objects.find(rootView);
  return found == objects.end() ? nullptr : &found->second;
}

int32_t Room::ViewOwner(int32_t viewId) const {
  auto root = viewRoots.find(viewId);
  if (root == viewRoots.end()) return 0;
  return objects.at(root->second).owner;
}

void Room::RemoveObject(int32_t rootView) {
  auto found = objects.find(rootView);
  if (found == objects.end()) return;
  // The view entries go first, while the object that lists them still exists.
  for (int32_t view : found->second.viewIds) viewRoots.erase(view);
  objects.erase(found);
}

uint32_t Room::PublishScene(std::string sceneName) {
  scene = std::move(sceneName);
  cache.Clear();
  // The first publish returns 1, which leaves 0 for a room with no published scene.
  return ++sceneLoad;
}

void Room::MergeProperties(const ValueMap& changes) {
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      options.properties.erase(key);
    } else {
      options.properties.insert_or_assign(key, value);
    }
  }
}

RoomSnapshot Room::Snapshot(int32_t localActor) const {
  RoomSnapshot snapshot;
  snapshot.name = name;
  snapshot.options = options;
  // Map order gives the players sorted by actor number, as RoomSnapshot requires.
  for (const auto& [actor, member] : members) snapshot.players.push_back(member.info);
  snapshot.masterActor = master;
  snapshot.localActor = localActor;
  snapshot.scene = scene;
  snapshot.sceneLoad = sceneLoad;
  return snapshot;
}

RoomListEntry Room::ListEntry() const {
  RoomListEntry entry;
  entry.name = name;
  entry.playerCount = static_cast<uint32_t>(members.size());
  entry.maxPlayers = options.maxPlayers;
  entry.open = options.open;
  entry.visible = options.visible;
  for (const std::string& key : options.lobbyProperties) {
    auto found = options.properties.find(key);
    // A listed name with no such property is skipped, and one listed twice goes in once.
    if (found != options.properties.end()) entry.properties.insert(*found);
  }
  return entry;
}

}  // namespace redline
