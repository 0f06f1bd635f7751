/*
 * Serves a temporary media folder through a TestBackend and checks what its route hands out and
 * what it hides. The MediaRoute fixture lays out real media next to traps: a secret outside the
 * folder, links leading to it, a dot file, a directory and a pipe with media names. Ordinary
 * requests use the backend's HTTP client, while odd paths go through Status, which puts them on
 * the wire as written.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "RawConnection.h"
#include "TestBackend.h"

namespace redline {
namespace {

// Creates missing parent folders first. The temporary stream closes at the end of the statement,
// so the bytes are written out before the next step.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A backend serving <temp>/media, with a secret beside that folder for paths to try to reach.
class MediaRoute : public ::testing::Test {
 protected:
  MediaRoute()
      : backend([this](ServicesOptions& o) { o.mediaDir = files.Path() / "media"; }) {
    Write(files.Path() / "media" / "music" / "Track.mp3", "ID3 track bytes");
    Write(files.Path() / "media" / "Menu.PNG", "\x89PNG picture");
    Write(files.Path() / "secret.mp3", "not for players");
    Write(files.Path() / "media" / "notes.txt", "not a media kind");
    Write(files.Path() / "media" / ".hidden.mp3", "dot file");
    std::filesystem::create_directories(files.Path() / "media" / "folder.mp3");
    std::filesystem::create_symlink(files.Path() / "secret.mp3", files.Path() / "media" / "link.mp3");
    // Points back at the parent folder, so media/up/secret.mp3 resolves to the secret although the
    // path holds no dots.
    std::filesystem::create_directory_symlink(files.Path(), files.Path() / "media" / "up");
    ::mkfifo((files.Path() / "media" / "pipe.mp3").c_str(), 0600);
  }

  // RawConnection copies the path into the request line unchanged, so dots, doubled slashes and
  // percent codes reach the server as typed.
  int Status(const std::string& rawPath) {
    RawConnection connection(backend.server->Port());
    return connection.Call("GET", rawPath).status;
  }

  // Must stay declared before backend: members are built in this order, and the options callback
  // reads files.Path().
  TempDir files;
  TestBackend backend;
};

TEST_F(MediaRoute, ServesShippedFilesWithTheirTypeForGetAndHead) {
  auto track = backend.client->Get("/media/music/Track.mp3");
  ASSERT_TRUE(track);
  EXPECT_EQ(track->status, 200);
  EXPECT_EQ(track->body, "ID3 track bytes");
  EXPECT_EQ(track->get_header_value("Content-Type"), "audio/mpeg");
  EXPECT_EQ(track->get_header_value("X-Content-Type-Options"), "nosniff");

  auto picture = backend.client->Get("/media/Menu.PNG");
  ASSERT_TRUE(picture);
  // The type is found although the extension is in capitals.
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

  auto head = backend.client->Head("/media/music/Track.mp3");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  // HEAD announces the 15 bytes of "ID3 track bytes" but sends none of them.
  EXPECT_EQ(head->get_header_value("Content-Length"), "15");
  EXPECT_TRUE(head->body.empty());
}

TEST_F(MediaRoute, OnlyGetAndHeadAreAnswered) {
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    RawConnection connection(backend.server->Port());
    auto answer = connection.Call(method, "/media/music/Track.mp3", nlohmann::json::object());
    EXPECT_EQ(answer.status, 405) << method;
  }
  // The file still has its 15 bytes, so the refused PUT and DELETE did not touch it.
  EXPECT_EQ(std::filesystem::file_size(files.Path() / "media" / "music" / "Track.mp3"), 15u);
}

// Every way out of the folder, and every file inside it that is not plain media, answers the
// same 404 as a file that is not there.
TEST_F(MediaRoute, NoPathLeavesTheFolderOrReachesWhatIsNotMedia) {
  // Mixes plain and percent-encoded climbs (%2e is a dot, %2f a slash), links, and files of the
  // wrong kind. Some spell a path to the real track with an extra dot or slash, and those are
  // refused too.
  const std::vector<std::string> escapes{
           "/media/../secret.mp3", "/media/music/../../secret.mp3", "/media/%2e%2e/secret.mp3",
           "/media/%2E%2E%2Fsecret.mp3", "/media/..%2fsecret.mp3", "/media//secret.mp3",
           "/media/" + files.Path().string() + "/secret.mp3", "/media/./music/Track.mp3",
           "/media/music//Track.mp3", "/media/link.mp3", "/media/up/secret.mp3", "/media/.hidden.mp3",
           "/media/notes.txt", "/media/folder.mp3", "/media/pipe.mp3", "/media/music/Track.mp3%00.txt",
           "/media/music\\..\\..\\secret.mp3", "/media/", "/media/Nothing.mp3"};
  for (const std::string& path : escapes) {
    EXPECT_EQ(Status(path), 404) << path;
  }
  EXPECT_EQ(Status("/media/music/Track.mp3"), 200);  // the route still serves after all that
}

TEST(MediaRouteOff, ABackendWithoutAFolderHasNoMediaRoute) {
  // No mediaDir is set here, so the very path that the fixture serves is unknown.
  TestBackend backend;
  auto answer = backend.Call("GET", "/media/music/Track.mp3");
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.Kind(), "not_found");
}

}  // namespace
}  // namespace redline
