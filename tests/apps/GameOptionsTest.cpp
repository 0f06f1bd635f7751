/*
 * Checks how command-line arguments become game options: which lists are refused and with what
 * message, and which servers and ports an accepted list leads to. The refusal tests run one body
 * over tables of bad lists, while the plain tests parse good lists and read the result. A refusal
 * gives a false result and puts its reason in error.
 */
#include "GameOptions.h"

#include <gtest/gtest.h>

namespace redline {
namespace {

struct BadCase {
  std::vector<std::string> args;
  std::string error;  // a part of the message
};

class GameOptionsRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(GameOptionsRefuses, NamingTheFault) {
  std::string error;
  EXPECT_FALSE(GameOptions::Parse(GetParam().args, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// A named room server needs a port from 1 to 65535, so h:0 and h:65536 both fail, while an
// embedded server's port may also be 0. Plain http is refused for a host that is not loopback.
// Naming a server and setting the embedded port of the same kind contradict each other.
INSTANTIATE_TEST_SUITE_P(
    ServerFlags, GameOptionsRefuses,
    testing::Values(BadCase{{"--rooms", "localhost"}, "HOST:PORT"}, BadCase{{"--rooms", ":5055"}, "HOST:PORT"},
                    BadCase{{"--rooms", "h:0"}, "HOST:PORT"}, BadCase{{"--rooms", "h:65536"}, "HOST:PORT"},
                    BadCase{{"--rooms"}, "needs a value"},
                    BadCase{{"--services", "http://games.example.com"}, "loopback"},
                    BadCase{{"--services", "ftp://127.0.0.1"}, "https"},
                    BadCase{{"--rooms-port", "-1"}, "0 to 65535"}, BadCase{{"--services-port", "70000"}, "0 to 65535"},
                    BadCase{{"--rooms", "h:1", "--rooms-port", "2"}, "--rooms names another"},
                    BadCase{{"--services", "https://s.example.com", "--services-port", "2"}, "--services names another"}));

// 7x starts with a digit but still fails: the whole value must be a number.
INSTANTIATE_TEST_SUITE_P(
    ScriptFlags, GameOptionsRefuses,
    testing::Values(BadCase{{"--seed", "-3"}, "whole number"}, BadCase{{"--seed", "7x"}, "whole number"},
                    BadCase{{"--script"}, "needs a value"},
                    BadCase{{"--headless", "--script", "menu.script"}, "--script needs a window"}));

TEST(GameOptions, NamedServersAreKept) {
  std::string error;
  auto o = GameOptions::Parse({"--rooms", "games.example.com:6000", "--services", "https://s.example.com/api/"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->rooms->host, "games.example.com");
  EXPECT_EQ(o->rooms->port, 6000);
  // The slash at the end of the given address is dropped.
  EXPECT_EQ(o->servicesUrl, "https://s.example.com/api");
}

TEST(GameOptions, EmbeddedPortsAreFixedForPlayAndFreeForCountedRuns) {
  std::string error;
  auto played = GameOptions::Parse({}, error);
  // A frame count alone turns both default ports to 0, and explicit ports win over that 0.
  auto counted = GameOptions::Parse({"--frames", "10"}, error);
  auto named = GameOptions::Parse({"--frames", "10", "--rooms-port", "7000", "--services-port", "7001"}, error);
  ASSERT_TRUE(played && counted && named) << error;
  EXPECT_FALSE(played->rooms || played->servicesUrl);
  EXPECT_EQ(played->EmbeddedRoomsPort(), GameOptions::kRoomsPort);
  EXPECT_EQ(played->EmbeddedServicesPort(), GameOptions::kServicesPort);
  EXPECT_EQ(counted->EmbeddedRoomsPort(), 0);
  EXPECT_EQ(counted->EmbeddedServicesPort(), 0);
  EXPECT_EQ(named->EmbeddedRoomsPort(), 7000);
  EXPECT_EQ(named->EmbeddedServicesPort(), 7001);
}

}  // namespace
}  // namespace redline
