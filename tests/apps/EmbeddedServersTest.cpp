/*
 * Starts real embedded servers inside the test process and checks who hosts what, on which port,
 * and what the backend serves. Each server set gets its own emptied folder under the test temp
 * directory. The media test talks to the backend over a raw loopback socket, so it sees the exact
 * bytes of the answer.
 */
#include "EmbeddedServers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace redline {
namespace {

std::filesystem::path Folder(const std::string& name) {
  auto folder = std::filesystem::path(testing::TempDir()) / name;
  // Clears what an earlier run left behind; the folder itself is not created here.
  std::filesystem::remove_all(folder);
  return folder;
}

// The backend's HTTP server shares a port with SO_REUSEPORT: only the check before it
// stops a second copy from serving beside the first.
TEST(EmbeddedServers, ASecondCopyUsesTheServersOfTheFirst) {
  std::vector<std::string> notes;
  auto note = [&](const std::string& line) { notes.push_back(line); };
  EmbeddedServers first({true, true, 0, 0, Folder("embedded-first"), {}}, note);
  ASSERT_TRUE(first.HostsRooms() && first.HostsServices());
  // Port 0 was requested, so a nonzero value shows that the port actually in use is reported back.
  ASSERT_NE(first.RoomsPort(), 0);
  ASSERT_NE(first.ServicesPort(), 0);

  // Given the first copy's real ports, the second must find both occupied and point to them
  // instead of hosting.
  EmbeddedServers second({true, true, first.RoomsPort(), first.ServicesPort(), Folder("embedded-second"), {}}, note);
  EXPECT_FALSE(second.HostsRooms());
  EXPECT_FALSE(second.HostsServices());
  EXPECT_EQ(second.RoomsPort(), first.RoomsPort());
  EXPECT_EQ(second.ServicesPort(), first.ServicesPort());
  // Both copies write to the same list, so the count covers the two together and index 2 is the
  // third note.
  EXPECT_EQ(notes.size(), 4u);
  EXPECT_NE(notes[2].find("is taken"), std::string::npos) << notes[2];
}

TEST(EmbeddedServers, StartsOnlyWhatIsNotNamed) {
  EmbeddedServers servers({false, true, 0, 0, Folder("embedded-one"), {}}, [](const std::string&) {});
  EXPECT_FALSE(servers.HostsRooms());
  EXPECT_TRUE(servers.HostsServices());
}

// What an HTTP/1.0 GET of path on 127.0.0.1:port answers, headers and body.
std::string Get(std::uint16_t port, const std::string& path) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  std::string answer;
  // When the connection fails the answer stays empty, and the callers' status checks then fail.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[65536];
    // Reads until the peer closes (0) or an error (-1); in HTTP/1.0 without keep-alive, the close
    // marks the end of the body.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return answer;
}

// The radio's tracks reach the game from its own backend, on the port this run chose.
TEST(EmbeddedServers, TheBackendServesTheShippedMedia) {
  const auto media = std::filesystem::path(REDLINE_DEFAULT_ASSET_DIR) / "media";
  EmbeddedServers servers({false, true, 0, 0, Folder("embedded-media"), media}, [](const std::string&) {});
  const std::string answer = Get(servers.ServicesPort(), "/media/music/CityDrive.mp3");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 200);
  EXPECT_NE(answer.find("Content-Type: audio/mpeg"), std::string::npos);
  // The body is what follows the blank line: in a 1154-byte answer with the marker at 150, 1154 -
  // 150 - 4 = 1000 bytes, to equal the file's size.
  EXPECT_EQ(answer.size() - answer.find("\r\n\r\n") - 4, std::filesystem::file_size(media / "music" / "CityDrive.mp3"));
  // A path that climbs out of the media folder must be answered as not found.
  EXPECT_EQ(Get(servers.ServicesPort(), "/media/../../README.md").rfind("HTTP/1.1 404", 0), 0u);
}

}  // namespace
}  // namespace redline
