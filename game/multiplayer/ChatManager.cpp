/*
 * Carries a chat line from the input field to the history on every device. SendChatMessage trims,
 * cuts and censors the text and calls ReceiveMessage on all players, so the sender's own line also
 * reaches the history that way. ReceiveMessage cuts and censors again, because the sender's limits
 * and word list were applied on another device, then flattens the text to one line and drops the
 * oldest lines.
 */
#include "multiplayer/ChatManager.h"

#include <algorithm>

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
    // Where char is signed, the bytes of non-ASCII characters are negative and would pass as
    // control characters; the cast keeps them as they are.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += ' ';
    } else if (c == '<') {
      // A look-alike character takes the place of the bracket, so "<b>" shows as text and opens no
      // tag.
      out += "\u2039";
    } else {
      out += c;
    }
  }
  return out;
}

// At most maxBytes of text, cut before a character rather than inside one.
std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // For the bytes 61 C3 A9 and a limit of 2, text[2] is a continuation byte, so end steps back to
  // 1 and only the first character stays.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Drops the oldest lines until at most maxLines are left.
void KeepLastLines(std::string& history, size_t maxLines) {
  // Each message adds exactly one line break, so breaks count messages. With "\nA\nB\nC" and a
  // limit of 2, the search skips the opening break, finds the one at index 2 and leaves "\nB\nC".
  size_t lines = static_cast<size_t>(std::count(history.begin(), history.end(), '\n'));
  size_t from = 0;
  for (; lines > maxLines; --lines) from = history.find('\n', from + 1);
  if (from > 0) history.erase(0, from);
}

}  // namespace

void ChatManager::Describe(TypeBuilder<ChatManager>& t) {
  t.Field("messageInput", &ChatManager::messageInput)
      .Field("chatHistory", &ChatManager::chatHistory)
      .Field("sendButton", &ChatManager::sendButton)
      .Field("maxHistoryLines", &ChatManager::maxHistoryLines)
      .Method("SendChatMessage", &ChatManager::SendChatMessage);
}

void ChatManager::OnFirstFrame() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  playerName = prefs.HasKey(PlayerUsernameKey) ? prefs.GetString(PlayerUsernameKey) : "Player";
  sendButton->onClick.AddListener(*this, [this] { SendChatMessage(); });
}

void ChatManager::SendChatMessage() {
  std::string text(TextUtil::Trim(messageInput->Text()));
  if (text.empty()) return;
  NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr) {
    Log::Error("[ChatManager] The chat object has no network view");
    return;
  }
  std::string line = CensorMessage(std::string(CutToBytes(text, MaxMessageBytes)));
  // The input is cleared only after the call went out, so a failed send keeps the typed text.
  if (!view->Call("ReceiveMessage", RemoteTarget::All, std::string(CutToBytes(playerName, MaxNameBytes)), line)) return;
  messageInput->SetText("");
}

std::string ChatManager::CensorMessage(const std::string& msg) const { return censor.Censor(msg); }

void ChatManager::ReceiveMessage(const std::string& sender, const std::string& message) {
  std::string history = chatHistory->Text() + "\n<color=#00ffcc>" + AsOneLineOfText(CutToBytes(sender, MaxNameBytes)) +
                        ":</color> " + AsOneLineOfText(CensorMessage(std::string(CutToBytes(message, MaxMessageBytes))));
  // The clamp comes before the cast: a negative setting would otherwise become a huge unsigned
  // limit, while here it keeps one line.
  KeepLastLines(history, static_cast<size_t>(std::clamp(maxHistoryLines, 1, static_cast<int>(MaxHistoryLines))));
  chatHistory->SetText(history);
}

}  // namespace redline
