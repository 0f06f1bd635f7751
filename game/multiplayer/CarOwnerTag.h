#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "menus/NameTag3D.h"

namespace redline {

// Names a networked car's owner over its copies on the other players' devices. The name is
// the owner's nickname, else the user name the owner's device publishes from its stored
// "PlayerUsername" (player property "userName"), else "Player " and the actor number. The
// owner's own car shows no tag: a player knows which car is theirs. Outside a room the tag
// stays hidden too.
class CarOwnerTag : public Component {
  REDLINE_COMPONENT(CarOwnerTag)
 public:
  static constexpr const char* kUserNameProperty = "userName";

  static void Describe(TypeBuilder<CarOwnerTag>& t) { t.Field("nameTag", &CarOwnerTag::nameTag); }

  Ref<NameTag3D> nameTag;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void PublishUserName();
  std::string OwnerName(int ownerActor) const;

  std::string shown_;
};

}  // namespace redline
