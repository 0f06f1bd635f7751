/*
 * Runs a room server inside the test process on a loopback network, under a clock that moves 0.01
 * s per frame of Step. Scripted clients live in the fixture: Member builds on Connect, which
 * builds on Open, and each of them steps the server so that the reply can be read on return. A
 * test then sends, steps and reads what the client received.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedClient.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace redline {

// An in-process room server on the loopback network, and hand-written clients for it.
using Kinds = std::vector<MessageKind>;

inline RoomSettings Max(uint8_t maxPlayers) {
  RoomSettings options;
  options.maxPlayers = maxPlayers;
  return options;
}

class RoomServerTest : public ::testing::Test {
 protected:
  // The options are taken by value so that a derived fixture can pass a changed copy, built by a
  // static function because no member exists yet.
  explicit RoomServerTest(ServerOptions options = Options()) : server(network.Listen(), std::move(options)) {}

  static ServerOptions Options() {
    ServerOptions options;
    options.regions = {"eu", "us"};
    options.maxClients = 16;
    return options;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network.Advance(0.01);
      time += 0.01;
      server.Pump(time);
    }
  }

  // A link from its own address unless given one.
  ScriptedClient& Open(const std::string& address = {}) {
    LoopbackEndpoint& endpoint = network.CreateClient(address);
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    clients.push_back(std::make_unique<ScriptedClient>(endpoint, endpoint.Connect()));
    Step();
    return *clients.back();
  }

  ScriptedClient& Connect(const std::string& nickname = "", const std::string& region = "eu",
                          const std::string& version = "1.0") {
    ScriptedClient& client = Open();
    client.Send(msg::Hello{"redline", version, region, nickname});
    Step();
    client.Expect<msg::Welcome>();
    return client;
  }

  // A connected client that joined or created the room; returns with an empty inbox.
  ScriptedClient& Member(const std::string& room, RoomSettings options = {}, const std::string& nickname = "") {
    ScriptedClient& client = Connect(nickname);
    client.Send(msg::JoinOrCreateRoom{room, std::move(options), {}});
    Step();
    client.Expect<msg::RoomJoined>();
    Step();
    client.Clear();
    return client;
  }

  void ClearAll() {
    for (auto& client : clients) client->Clear();
  }

  const Room* FindRoom(const std::string& name, const std::string& region = "eu") const {
    return server.FindRoom("redline", "1.0", region, name);
  }

  // Declared before the server, which is constructed from the network's listening end and must be
  // destroyed before it.
  LoopbackNetwork network;
  RoomServer server;
  double time = 0;
  std::vector<std::unique_ptr<ScriptedClient>> clients;
};

}  // namespace redline
