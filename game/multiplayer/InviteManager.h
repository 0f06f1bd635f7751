#pragma once

#include <cstdint>
#include <string>

#include "core/NetworkedComponent.h"
#include "core/Ref.h"

namespace redline {

class InputField;

// Broadcasts an invite to every player of the room, the sender included: raised event 1,
// reliable, with the sender's network nickname and the mode. The invited name is only logged.
class InviteManager : public NetworkedComponent {
  REDLINE_COMPONENT(InviteManager)

 public:
  static void Describe(TypeBuilder<InviteManager>& t);

  static constexpr uint8_t InviteEventCode = 1;

  Ref<InputField> usernameInput;
  std::string currentMode = "DefaultMode";

  void SendInviteFromUI();
  void SendInvite(const std::string& username, const std::string& mode);
};

}  // namespace redline
