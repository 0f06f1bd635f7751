#include "net/server/RoomCache.h"

#include <algorithm>

namespace redline {

void RoomCache::AddCreation(msg::CreateObject creation) {
  int32_t sender = creation.owner;
  entries.push_back(Entry{sender, std::move(creation)});
}

void RoomCache::AddCall(msg::RemoteCall call) {
  int32_t sender = call.sender;
  entries.push_back(Entry{sender, std::move(call)});
}

void RoomCache::DropObject(const std::vector<int32_t>& viewIds) {
  auto isOurs = [&](int32_t view) { return std::find(viewIds.begin(), viewIds.end(), view) != viewIds.end(); };
  std::erase_if(entries, [&](const Entry& entry) {
    if (const auto* creation = std::get_if<msg::CreateObject>(&entry.message)) {
      return !creation->viewIds.empty() && !viewIds.empty() && creation->viewIds.front() == viewIds.front();
    }
    return isOurs(std::get<msg::RemoteCall>(entry.message).viewId);
  });
}

void RoomCache::DropSender(int32_t actor, int32_t firstCreatedView) {
  std::erase_if(entries, [&](const Entry& entry) {
    if (entry.sender != actor) return false;
    const auto* call = std::get_if<msg::RemoteCall>(&entry.message);
    return call == nullptr || call->viewId >= firstCreatedView;
  });
}

}  // namespace redline
