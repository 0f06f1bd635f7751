#pragma once

#include <string>
#include <vector>

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "multiplayer/ChatCensor.h"
#include "net/views/RemoteCalls.h"

namespace redline {

class Button;
class InputField;
class Label;

// The room's text chat, on an object with a network view. The send button censors the typed
// message and sends it with the sender's name ("PlayerUsername", or "Player") as
// "ReceiveMessage" to every player of the room, the sender included; each device appends one
// line to the history with the name in colour.
//
// What arrives comes from another device, so it is taken as it would come from anyone: the
// text is censored again, and in name and text line breaks and other control characters
// become spaces and '<' becomes '‹', so a message cannot start a forged line or restyle the
// history. A message the service refuses (outside a room) stays in the input.
//
// Lines are bounded so that a flood cannot stall a receiver: a message is cut to MaxMessageBytes
// and a name to MaxNameBytes (on sending and again on receiving, before the censor runs), and
// the history keeps the last maxHistoryLines lines (a panel sets as many as it shows, at most
// MaxHistoryLines).
class ChatManager : public NetworkedComponent, public RemoteCalls<ChatManager> {
  REDLINE_COMPONENT(ChatManager)

 public:
  static void Describe(TypeBuilder<ChatManager>& t);
  static void DescribeRemoteCalls(RemoteMethodBuilder<ChatManager>& t) {
    t.Add("ReceiveMessage", &ChatManager::ReceiveMessage);
  }

  static constexpr const char* PlayerUsernameKey = "PlayerUsername";
  static constexpr size_t MaxMessageBytes = 256;
  static constexpr size_t MaxNameBytes = 32;
  static constexpr size_t MaxHistoryLines = 100;

  Ref<InputField> messageInput;
  Ref<Label> chatHistory;
  Ref<Button> sendButton;
  // The label shows every line it holds, so a panel keeps only what fits in it.
  int maxHistoryLines = static_cast<int>(MaxHistoryLines);

  const std::string& PlayerName() const { return playerName; }
  const std::vector<std::string>& BadWords() const { return censor.Words(); }

  void SendChatMessage();

  void OnFirstFrame() override;

 private:
  std::string CensorMessage(const std::string& msg) const;
  void ReceiveMessage(const std::string& sender, const std::string& message);

  std::string playerName;
  ChatCensor censor;
};

}  // namespace redline
