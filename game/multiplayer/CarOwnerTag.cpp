/*
 * Works from both ends: on the owner's device the first frame publishes the stored user name, and
 * on the other devices OnFrame looks the owner up in the room's player list and writes the tag.
 * The first frame also settles whether the tag is active, and OnFrame does nothing while it is
 * not.
 */
#include "multiplayer/CarOwnerTag.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkView.h"

namespace redline {

namespace {
constexpr const char* kPlayerUsernameKey = "PlayerUsername";
}

void CarOwnerTag::OnFirstFrame() {
  NameTag3D* tag = nameTag.Get();
  const NetworkView* view = NetworkView::Of(*this);
  const bool remoteCopy = view && !view->IsMine() && DeviceRoom::Client().InRoom();
  if (tag) tag->Object().SetActive(remoteCopy);
  if (view && view->IsMine()) PublishUserName();
}

void CarOwnerTag::OnFrame() {
  NameTag3D* tag = nameTag.Get();
  const NetworkView* view = NetworkView::Of(*this);
  if (!tag || !view || view->IsMine() || !tag->Object().ActiveSelf()) return;
  // The owner's properties may arrive after the car does, so the name is looked up until then.
  std::string name = OwnerName(view->Owner());
  // OwnerName never gives an empty string, so the first lookup differs from the initial shown_ and
  // is written; after that only a changed name reaches the tag.
  if (name == shown_) return;
  shown_ = name;
  tag->SetName(std::move(name));
}

void CarOwnerTag::PublishUserName() {
  RoomClient& client = DeviceRoom::Client();
  const LocalPreferences& prefs = GetDevice().Preferences();
  if (!client.InRoom() || !prefs.HasKey(kPlayerUsernameKey)) return;
  const std::string userName = prefs.GetString(kPlayerUsernameKey);
  const auto& own = client.LocalPlayer().properties;
  if (auto it = own.find(kUserNameProperty); it != own.end() && it->second == Value(userName)) return;
  client.SetPlayerProperties({{kUserNameProperty, Value(userName)}});
}

std::string CarOwnerTag::OwnerName(int ownerActor) const {
  if (const CurrentRoom* room = DeviceRoom::Client().Room()) {
    for (const PlayerInfo& p : room->Players()) {
      if (p.actor != ownerActor) continue;
      if (!p.nickname.empty()) return p.nickname;
      // Without a nickname, actor 3 with the user name "Comet" is shown as "Comet", and without
      // either as "Player 3". AsString is read only after the type check.
      if (auto it = p.properties.find(kUserNameProperty);
          it != p.properties.end() && it->second.GetType() == Value::Type::String && !it->second.AsString().empty())
        return it->second.AsString();
    }
  }
  return "Player " + std::to_string(ownerActor);
}

}  // namespace redline
