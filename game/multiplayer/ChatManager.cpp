/*
 * Carries typed text through the censor to the room and adds what arrives to a rich-text history.
 * SendChatMessage only sends; the line is written by ReceiveMessage, which the remote call runs on
 * the sender's device too. The name is read from the preferences once, on the first frame, and
 * kept for later messages.
 */
#include "multiplayer/ChatManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/TextUtil.h"
#include "net/views/NetworkView.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"

namespace redline {
namespace {

// One line of the history, whatever the sender put in it: no line breaks or control
// characters, and no markup of its own.
std::string AsOneLineOfText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative without this cast
    // and be turned into spaces like control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += ' ';
    } else if (c == '<') {
      out += "\u2039";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void ChatManager::Describe(TypeBuilder<ChatManager>& t) {
  t.Field("messageInput", &ChatManager::messageInput)
      .Field("chatHistory", &ChatManager::chatHistory)
      .Field("sendButton", &ChatManager::sendButton)
      .Method("SendChatMessage", &ChatManager::SendChatMessage);
}

void ChatManager::OnFirstFrame() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  playerName = prefs.HasKey(PlayerUsernameKey) ? prefs.GetString(PlayerUsernameKey) : "Player";
  sendButton->onClick.AddListener(*this, [this] { SendChatMessage(); });
}

void ChatManager::SendChatMessage() {
  std::string text(TextUtil::Trim(messageInput->Text()));
  // Trimming comes first, so a message of blanks alone counts as empty and is not sent.
  if (text.empty()) return;
  NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr) {
    Log::Error("[ChatManager] The chat object has no network view");
    return;
  }
  if (!view->Call("ReceiveMessage", RemoteTarget::All, playerName, CensorMessage(text))) return;
  messageInput->SetText("");
}

std::string ChatManager::CensorMessage(const std::string& msg) const { return censor.Censor(msg); }

void ChatManager::ReceiveMessage(const std::string& sender, const std::string& message) {
  // The colour tags are added around the cleaned parts, since AsOneLineOfText would turn their own
  // '<' into plain text.
  chatHistory->SetText(chatHistory->Text() + "\n<color=#00ffcc>" + AsOneLineOfText(sender) + ":</color> " +
                       AsOneLineOfText(CensorMessage(message)));
}

}  // namespace redline
