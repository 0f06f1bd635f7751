#pragma once

#include <cstdint>
#include <string>

#include "net/server/TokenBucket.h"
#include "net/transport/TransportEvent.h"

namespace redline {

class Room;
class RoomNamespace;

// The server's record of one connected client: where it is, who it is, and its rate limits.
class ClientSession {
 public:
  enum class State : uint8_t { AwaitingHello, OnMaster, InLobby, InRoom };

  ClientSession(LinkId link, TokenBucket messages, TokenBucket events, TokenBucket chat)
      : link(link), messages(messages), events(events), chat(chat) {}

  LinkId link;
  State state = State::AwaitingHello;
  std::string address;
  double connectedAt = 0;
  std::string region;
  std::string nickname;
  std::string spaceKey;
  RoomNamespace* space = nullptr;
  Room* room = nullptr;
  int32_t actor = 0;
  TokenBucket messages;
  TokenBucket events;
  TokenBucket chat;
};

}  // namespace redline
