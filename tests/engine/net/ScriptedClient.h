#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "net/protocol/MessageCodec.h"
#include "net/transport/Transport.h"

namespace redline {

// A client written by hand for server tests: it sends exactly the messages a test names and
// keeps everything the server sends, decoded, in arrival order.
class ScriptedClient {
 public:
  ScriptedClient(Transport& transport, LinkId link) : transport(&transport), link(link) {}

  void Send(const Message& message, Channel channel = Channel::Reliable) {
    transport->Send(link, channel, MessageCodec::Encode(message));
  }
  void SendRaw(std::vector<uint8_t> packet, Channel channel = Channel::Reliable) {
    transport->Send(link, channel, packet);
  }

  // Reads what has arrived; Connected and Disconnected events are noted, packets decoded.
  void Drain() {
    while (auto event = transport->Poll()) {
      if (event->link != link) continue;
      if (event->type == TransportEvent::Type::Connected) connected = true;
      if (event->type == TransportEvent::Type::Disconnected) {
        connected = false;
        disconnected = true;
      }
      if (event->type == TransportEvent::Type::Received) {
        auto message = MessageCodec::Decode(event->data);
        EXPECT_TRUE(message.has_value()) << "the server sent a packet it cannot decode";
        if (message) inbox.push_back(std::move(*message));
      }
    }
  }

  std::vector<MessageKind> Kinds() {
    Drain();
    std::vector<MessageKind> kinds;
    for (const Message& message : inbox) kinds.push_back(KindOf(message));
    return kinds;
  }

  // Pops the next message, which must be a T.
  template <class T>
  T Expect() {
    Drain();
    if (inbox.empty()) {
      ADD_FAILURE() << "nothing received, expected kind " << static_cast<int>(T::Kind);
      return T{};
    }
    Message next = std::move(inbox.front());
    inbox.pop_front();
    if (!std::holds_alternative<T>(next)) {
      ADD_FAILURE() << "received kind " << static_cast<int>(KindOf(next)) << ", expected "
                    << static_cast<int>(T::Kind);
      return T{};
    }
    return std::get<T>(std::move(next));
  }

  // Drops everything received so far.
  void Clear() {
    Drain();
    inbox.clear();
  }

  Transport* transport;
  LinkId link;
  bool connected = false;
  bool disconnected = false;
  std::deque<Message> inbox;
};

}  // namespace redline
