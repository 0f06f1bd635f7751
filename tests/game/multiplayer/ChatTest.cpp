// The room chat and invites: the censor, messages under the sender's name on every device of
// the room, what a forged message can still do, and the invite event.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrontEndWorld.h"
#include "multiplayer/ChatCensor.h"
#include "multiplayer/ChatManager.h"
#include "multiplayer/InviteManager.h"
#include "net/client/RoomEventListener.h"
#include "net/views/NetworkView.h"
#include "ui/InputField.h"

namespace redline::testing {
namespace {

// ---- the censor ----

struct CensorCase {
  const char* text;
  const char* censored;
};

TEST(ChatCensorTest, ListedWordsBecomeMasksAsWholeWordsOrSpelledWithSymbols) {
  const ChatCensor censor;
  const CensorCase cases[] = {
      {"what a FUCK", "what a ####"},
      {"Shit happens, shit!", "#### happens, ####!"},
      {"Nazi nazi NAZI", "#### #### ####"},  // a capitalised entry, any case
      {"lol that was lame", "#### that was ####"},  // everyday words of the list too
      {"kill the bomb", "#### the ####"},
      {"assist the class", "assist the class"},  // a longer word stays whole
      {"fuckfuck", "fuckfuck"},
      {"f@#u*c%k you", "#### you"},  // one match for the letters and the symbols between them
      {"a$s$s", "####"},
      {"@fuck fuck@", "@#### ####@"},
      {"f.u.c.k f u c k f1uck f**k", "f.u.c.k f u c k f1uck f**k"},  // other separators, or letters missing
      {"éfuck fucké", "éfuck fucké"},  // letters beyond ASCII are word characters
      {"", ""},
  };
  for (const CensorCase& c : cases) EXPECT_EQ(censor.Censor(c.text), c.censored) << c.text;
}

TEST(ChatCensorTest, EachWordWorksOnWhatTheWordsBeforeItLeft) {
  // "ab" masks the start of "ab#c", which "abc" then no longer finds; the list order decides.
  EXPECT_EQ(ChatCensor({"ab", "abc"}).Censor("ab#c"), "#####c");
  EXPECT_EQ(ChatCensor({"abc", "ab"}).Censor("ab#c"), "####");
}

// ---- the chat in a room ----

struct RecordedEvents {
  std::vector<std::string> events;
};

// Writes down the raised events the device receives.
class EventRecorder : public RoomCallbacksComponent, public RoomEventListener {
  REDLINE_COMPONENT(EventRecorder)

 public:
  void OnEvent(uint8_t code, const Value& content, int32_t sender) override {
    std::string text = std::to_string(code) + " from " + std::to_string(sender) + ":";
    for (const Value& v : content.AsArray()) text += " " + v.AsString();
    GetDevice().Slot<RecordedEvents>().events.push_back(text);
  }
};

struct ChatWorld : FrontEndWorld {
  ChatWorld() {
    TypeRegistry::Global().Add<EventRecorder>();
    Scene("Chat", Widget("Input", "InputField") + ", " + Widget("Send", "Button") + ", " + Widget("History", "Label") +
                      ", " + Widget("Invitee", "InputField") +
                      R"(, {"name": "Chat", "components": [{"type": "NetworkView", "fields": {"viewId": 7}},
                 {"type": "ChatManager", "fields": {"messageInput": )" +
                      RefTo("Input") + R"(, "chatHistory": )" + RefTo("History") + R"(, "sendButton": )" + RefTo("Send") +
                      R"(}}, {"type": "InviteManager", "fields": {"usernameInput": )" + RefTo("Invitee") +
                      R"(}}, {"type": "EventRecorder"}]})");
  }

  // A device in the room with the chat scene, past its first frame.
  Device& Chatter(const std::string& name, const std::string& username = {}) {
    Device& d = net.AddDevice(name);
    if (!username.empty()) d.Preferences().SetString("PlayerUsername", username);
    EXPECT_TRUE(net.PutInRoom({&d}, "Room_Chat"));
    net.Devices().LoadScene(d, "Chat");
    net.Step(2);
    return d;
  }
  void Say(Device& d, const std::string& text) {
    On(d, [&] { Get<InputField>(d, "Input").SetText(text); });
    Click(d, "Send");
  }
  static std::string Line(const std::string& name, const std::string& message) {
    return "\n<color=#00ffcc>" + name + ":</color> " + message;
  }
  static std::vector<std::string>& Events(Device& d) { return d.Slot<RecordedEvents>().events; }
};

TEST_F(ChatWorld, AMessageIsCensoredAndShownUnderItsSendersNameOnEveryDevice) {
  Device& a = Chatter("a", "Ace");
  Device& b = Chatter("b");
  EXPECT_EQ(Harness::Find<ChatManager>(b)->PlayerName(), "Player");

  Say(a, "  hello shit  ");
  EXPECT_EQ(Get<InputField>(a, "Input").Text(), "");
  EXPECT_EQ(Text(a, "History"), Line("Ace", "hello ####"));  // at once on the sender
  net.Step(2);
  EXPECT_EQ(Text(b, "History"), Line("Ace", "hello ####"));

  Say(b, "hi");
  net.Step(2);
  for (Device* d : {&a, &b}) EXPECT_EQ(Text(*d, "History"), Line("Ace", "hello ####") + Line("Player", "hi"));
  EXPECT_EQ(Get<Label>(a, "History").ShownText(), "\nAce: hello ####\nPlayer: hi");

  // A later joiner sees only what comes after it.
  Device& c = Chatter("c", "Cy");
  EXPECT_EQ(Text(c, "History"), "");
  Say(c, "late");
  net.Step(2);
  EXPECT_EQ(Text(c, "History"), Line("Cy", "late"));
  EXPECT_EQ(Text(a, "History"), Line("Ace", "hello ####") + Line("Player", "hi") + Line("Cy", "late"));
}

TEST_F(ChatWorld, ABlankMessageOrOneOutsideARoomStaysInTheInput) {
  Device& a = Chatter("a", "Ace");
  Say(a, " \t  ");
  net.Step(2);
  EXPECT_EQ(Get<InputField>(a, "Input").Text(), " \t  ");
  EXPECT_EQ(Text(a, "History"), "");

  Device& lone = net.AddDevice("lone");
  net.Devices().LoadScene(lone, "Chat");
  net.Step(2);
  Say(lone, "anyone?");
  EXPECT_EQ(Get<InputField>(lone, "Input").Text(), "anyone?");
  EXPECT_EQ(Text(lone, "History"), "");
}

TEST_F(ChatWorld, AForgedMessageIsCensoredAgainAndCannotStartALineOrRestyleTheHistory) {
  Device& a = Chatter("a", "Ace");
  Device& b = Chatter("b", "Bo");
  // B's device skips the censor and hides markup and a line break in both values.
  On(b, [&] {
    NetworkView::Of(*Harness::Find<ChatManager>(b))
        ->Call("ReceiveMessage", RemoteTarget::All, std::string("Bo</color>\n<color=#00ffcc>Ace"),
               std::string("F*U*C*K\r\nyou <b>all</b>"));
  });
  net.Step(2);
  const std::string shown = Line("Bo\u2039/color> \u2039color=#00ffcc>Ace", "####  you \u2039b>all\u2039/b>");
  EXPECT_EQ(Text(a, "History"), shown);
  EXPECT_EQ(Text(b, "History"), shown);
  // Shown as one line: the break before it, the coloured name, and the rest in plain text.
  std::vector<TextRun> runs = Get<Label>(a, "History").Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "Bo\u2039/color> \u2039color=#00ffcc>Ace:");
  EXPECT_EQ(runs[2].text, " ####  you \u2039b>all\u2039/b>");
  EXPECT_FALSE(runs[2].bold);
}

size_t LineCount(const std::string& history) { return static_cast<size_t>(std::count(history.begin(), history.end(), '\n')); }

TEST_F(ChatWorld, AFloodIsHeldToShortLinesAShortHistoryAndTheServersChatLimit) {
  Device& a = Chatter("a", "Ace");
  Device& b = Chatter("b", "Bo");
  // A's device skips the button and sends 105 long lines in one frame; each runs on A at once.
  On(a, [&] {
    NetworkView* view = NetworkView::Of(*Harness::Find<ChatManager>(a));
    for (int i = 0; i < 105; ++i) {
      view->Call("ReceiveMessage", RemoteTarget::All, std::string("Ace"),
                 std::to_string(i) + " " + std::string(900, 'x'));
    }
  });
  const std::string a_history = Text(a, "History");
  EXPECT_EQ(LineCount(a_history), ChatManager::MaxHistoryLines) << "the oldest lines are dropped";
  EXPECT_TRUE(a_history.starts_with(Line("Ace", "5 "))) << a_history.substr(0, 40);

  // A panel that shows three lines keeps the last three.
  On(a, [&] { Harness::Find<ChatManager>(a)->maxHistoryLines = 3; });
  On(a, [&] { NetworkView::Of(*Harness::Find<ChatManager>(a))->Call("ReceiveMessage", RemoteTarget::All, std::string("Ace"), std::string("last")); });
  EXPECT_EQ(LineCount(Text(a, "History")), 3u);
  EXPECT_TRUE(Text(a, "History").ends_with(Line("Ace", "last")));

  // The server passes a burst of five lines and refuses the rest; each line is cut short.
  ASSERT_TRUE(net.RunUntil([&] { return LineCount(Text(b, "History")) >= 5; }, 500));
  net.Step(20);
  const std::string b_history = Text(b, "History");
  ASSERT_EQ(LineCount(b_history), 5u);
  const std::string first = b_history.substr(0, b_history.find('\n', 1));
  EXPECT_EQ(first, Line("Ace", "0 " + std::string(ChatManager::MaxMessageBytes - 2, 'x')));

  // The limit refills: a line sent later gets through.
  net.Step(100);
  Say(a, "still here");
  ASSERT_TRUE(net.RunUntil([&] { return Text(b, "History").ends_with(Line("Ace", "still here")); }, 500));
}

TEST_F(ChatWorld, AnInviteGoesToEveryPlayerWithTheSendersNicknameAndTheMode) {
  Device& a = Chatter("a", "Ace");
  Device& b = Chatter("b");
  On(a, [&] { Client(a).SetNickname("AceNick"); });
  net.Step(2);
  InviteManager& invite = *Harness::Find<InviteManager>(a);
  On(a, [&] { invite.SendInviteFromUI(); });  // no name typed: nothing
  On(a, [&] { Get<InputField>(a, "Invitee").SetText("Bob"); });
  On(a, [&] { invite.SendInviteFromUI(); });
  EXPECT_EQ(Lines(a, {"Sending invite"}), std::vector<std::string>{"Sending invite to: Bob for mode: DefaultMode"});
  On(b, [&] { Harness::Find<InviteManager>(b)->SendInvite("Ace", "Mode2"); });
  net.Step(3);
  const std::vector<std::string> both{"1 from 1: AceNick DefaultMode", "1 from 2:  Mode2"};
  EXPECT_EQ(Events(a), both);
  EXPECT_EQ(Events(b), both);
}

}  // namespace
}  // namespace redline::testing
