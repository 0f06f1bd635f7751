// The streaming radio and the downloaded menu picture, with every download answered by a fake
// transport: track order and names, play and pause, a press while a track loads, failed
// downloads, downloads that finish out of order, and the picture's success and failure.
#include <chrono>
#include <memory>
#include <thread>

#include "MenuFixture.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "engine/audio/AudioFixtures.h"
#include "media/FakeHttpTransport.h"
#include "media/MediaSystems.h"
#include "menus/StreamingMusicPlayer.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// A device whose downloads the test answers.
struct Downloads : MenuFixture {
  // Not owned: the constructor moves the fake into the media options, so this raw pointer is how a
  // test still reaches it, and it must not be used once the device's media systems are gone.
  FakeHttpTransport* http = nullptr;

  Downloads() {
    auto fake = std::make_unique<FakeHttpTransport>();
    // Taken before the move below, which leaves `fake` null.
    http = fake.get();
    MediaOptions options;
    options.transport = std::move(fake);
    // Fixed so that the result does not depend on the network of the machine that runs the test.
    options.reachability = [] { return NetworkReachability::ViaLocalArea; };
    MediaSystems::AddTo(*d, std::move(options));
  }
  // Answers a pending download and steps until it has completed (sounds decode on a thread of
  // their own, so this may take a few frames; the backstop waits in real time too).
  void Answer(const std::string& url, long status, std::string body) {
    // Read before the response, because completion is seen as a drop below this count. Comparing
    // with the earlier count instead of zero lets other downloads stay pending: with three in
    // flight, the wait ends at two.
    const std::size_t before = DownloadSystem::Of(*d)->InFlight();
    // A failed ASSERT leaves just this helper, not the calling test, so the test's later
    // expectations may fail as well; the first failure is the one to read.
    ASSERT_TRUE(http->Respond(url, status, std::move(body))) << url;
    ASSERT_TRUE(h.RunUntil([&] {
      if (DownloadSystem::Of(*d)->InFlight() < before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    }, 10000)) << url;
  }
};

// These addresses do double duty: they are what the transport is asked for, and the clip made from
// a download carries its address as its name, which is what ClipUrl compares.
constexpr const char* kA = "https://radio.test/a.mp3";
constexpr const char* kB = "https://radio.test/b.mp3";
constexpr const char* kC = "https://radio.test/c.mp3";

struct Radio : Downloads {
  StreamingMusicPlayer* radio = nullptr;

  // The argument is the inside of a JSON array, quotes and commas included. Passing "" therefore
  // gives an empty playlist, not a playlist with one blank address.
  void Open(const std::string& urls = std::string("\"") + kA + "\", \"" + kB + "\", \"" + kC + "\"") {
    // Three addresses but two names, so the third track shows what happens without a name. The
    // caption starts as "Play", which lets a test tell an untouched caption from one the radio has
    // set to "Pause".
    Start(R"({"name": "Radio", "components": [{"type": "StreamingMusicPlayer", "fields": {
          "musicUrls": [)" + urls + R"(], "trackNames": ["Alpha", "Beta"],
          "trackNameText": {"component": "trackC"}, "nextButton": {"component": "nextC"},
          "prevButton": {"component": "prevC"}, "playPauseButton": {"component": "playC"},
          "playPauseButtonText": {"component": "captionC"}}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Track", "components": [{"id": "trackC", "type": "Label"}]},
          {"name": "Caption", "components": [{"id": "captionC", "type": "Label", "fields": {"text": "Play"}}]}, )" +
          Widget("next", "Button", 0.2f, 0.1f) + ", " + Widget("prev", "Button", 0.5f, 0.1f) + ", " +
          Widget("play", "Button", 0.8f, 0.1f) + "]}");
    radio = Harness::Find<StreamingMusicPlayer>(*d);
    h.Step();  // the first frame asks for track 0
  }
  // Clicks the button directly, without the hit testing that Tap goes through, so it does not
  // matter here whether the button can be reached on the screen.
  void Press(const char* button) {
    Button* b = Find(button)->GetComponent<Button>();
    h.With(*d, [&] { UiDriver(*d).ClickDirect(*b); });
    h.Step();
  }
  // A player's tap on the button's centre, through hit testing.
  void Tap(const char* button) {
    Button* b = Find(button)->GetComponent<Button>();
    // A tap that does not land fails here, with the button's name, and not later as a puzzling
    // state of the radio.
    ASSERT_TRUE(h.With(*d, [&] { return UiDriver(*d).Click(*b); })) << button;
    h.Step();
  }
  std::string Track() { return Find("Track")->GetComponent<Label>()->Text(); }
  std::string Caption() { return Find("Caption")->GetComponent<Label>()->Text(); }
  // Asks the audio source and not the radio, so it tells whether there is sound whatever the
  // caption says.
  bool Playing() {
    return h.With(*d, [&] { return radio->Source()->IsPlaying(); });
  }
  // Gives "" when the source holds no clip, which is how a test sees that the previous track was
  // dropped.
  std::string ClipUrl() {
    const auto& clip = radio->Source()->clip;
    return clip ? clip->Name() : "";
  }
};

TEST_F(Radio, PlaysTheFirstTrackOnceDownloadedAndShowsItsName) {
  Open();
  // One request for three tracks: the following ones are not fetched ahead.
  EXPECT_EQ(http->Requested(), std::vector<std::string>{kA});
  EXPECT_EQ(Track(), "Loading...");
  EXPECT_FALSE(radio->IsPlaying());
  Answer(kA, 200, SilentMpeg(40));
  EXPECT_EQ(Track(), "Alpha");
  EXPECT_EQ(Caption(), "Pause");
  EXPECT_TRUE(Playing());
  EXPECT_EQ(ClipUrl(), kA);
  EXPECT_FALSE(radio->Source()->loop);
}

TEST_F(Radio, PreviousAndNextGoRoundThePlaylistAndNamelessTracksAreNumbered) {
  Open();
  Answer(kA, 200, SilentMpeg(40));
  Press("prev");
  // One step back from index 0 lands on 2, the last of three tracks.
  EXPECT_EQ(radio->CurrentTrack(), 2);
  EXPECT_EQ(Track(), "Loading...");
  EXPECT_FALSE(Playing());  // stopped while the next one loads
  Answer(kC, 200, SilentMpeg(40));
  // Index 2 lies past the two names, so the label falls back to the position counted from one.
  EXPECT_EQ(Track(), "Track 3");
  Press("next");
  EXPECT_EQ(radio->CurrentTrack(), 0);
  Press("next");
  EXPECT_EQ(radio->CurrentTrack(), 1);
  // Track A is in the list twice: coming back to a track downloads it again, even though it was
  // fetched before.
  EXPECT_EQ(http->Requested(), (std::vector<std::string>{kA, kC, kA, kB}));
}

TEST_F(Radio, PlayPausePausesAndResumesTheTrack) {
  Open();
  // Ten times the length used elsewhere, so about ten seconds. The frames stepped below take over
  // three seconds of game time, and a one-second track would have ended before the checks.
  Answer(kA, 200, SilentMpeg(400));
  h.Step(4);
  Press("play");
  EXPECT_EQ(Caption(), "Play");
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(radio->Source()->IsPaused());
  // Read after the pause has taken effect; eight more frames must not move it at all.
  const float at = radio->Source()->Time();
  h.Step(8);
  EXPECT_FLOAT_EQ(radio->Source()->Time(), at);
  Press("play");
  EXPECT_EQ(Caption(), "Pause");
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Track(), "Alpha");
}

TEST_F(Radio, AtTheEndOfATrackItStopsAndThePlayButtonStartsTheSameTrackAgain) {
  Open();
  Answer(kA, 200, SilentMpeg(40));  // about a second
  Seconds(2);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Caption(), "Pause");  // no advance, no loop, and the caption is not told
  // Still one request after the replay is set up: the play button restarts the clip the source
  // already holds.
  EXPECT_EQ(http->Requested().size(), 1u);
  // The caption already reads "Pause" here, yet the press starts the track, so the press must go
  // by the state of the source and not by the caption.
  Press("play");
  EXPECT_TRUE(Playing());
  EXPECT_EQ(ClipUrl(), kA);
  EXPECT_EQ(Caption(), "Pause");
}

TEST_F(Radio, APressWhileLoadingShowsPauseAtOnceAndTheTrackPlaysWhenItArrives) {
  Open();
  Press("play");
  EXPECT_EQ(Caption(), "Pause");
  // The earlier press must not turn the arriving track into a paused one: it starts just as it
  // would without a press.
  Answer(kA, 200, SilentMpeg(40));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Caption(), "Pause");
}

TEST_F(Radio, PlayPauseWhileTheNextTrackLoadsOrAfterItFailedNeverReplaysThePreviousOne) {
  Open();
  Answer(kA, 200, SilentMpeg(400));
  ASSERT_TRUE(Playing());
  // Moving on has to drop clip A at once. If the source kept it until B arrived, the play press
  // below would start A while the label already stands for B.
  Tap("next");
  Tap("play");
  EXPECT_EQ(Caption(), "Pause");
  EXPECT_FALSE(Playing()) << "track A must not play under track B's name";
  EXPECT_EQ(ClipUrl(), "");
  Answer(kB, 200, SilentMpeg(400));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(ClipUrl(), kB);
  EXPECT_EQ(Track(), "Beta");

  Tap("next");
  // A transport failure has no body to decode, so one frame is enough to deliver it and Answer's
  // wait is not needed.
  ASSERT_TRUE(http->Fail(kC, "Connection reset"));
  h.Step();
  Tap("play");
  EXPECT_FALSE(Playing()) << "nor track B after track C failed";
  // Counts the voices of the whole mixer, so a sound started outside the radio's own source would
  // be caught too.
  EXPECT_EQ(h.With(*d, [&] { return AudioMixer::Of(*d).Voices().size(); }), 0u);
}

TEST_F(Radio, AFailedDownloadIsReportedAndTheNextPressTriesTheFollowingTrack) {
  Open();
  ASSERT_TRUE(http->Fail(kA, "Could not resolve host: radio.test"));
  h.Step();
  EXPECT_EQ(Track(), "Error loading track");
  EXPECT_EQ(Caption(), "Play");  // not refreshed
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Error loading audio: Could not resolve host: radio.test"));
  Press("next");
  // Here the transport succeeds and the status is the error, a second way to fail, logged with the
  // status instead of the transport's message. The presses move from index 0 to 1 to 2; a failed
  // track is not retried.
  Answer(kB, 404, "");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Error loading audio: HTTP error 404"));
  Press("next");
  Answer(kC, 200, SilentMpeg(40));
  EXPECT_EQ(Track(), "Track 3");
  EXPECT_TRUE(Playing());
}

TEST_F(Radio, ADownloadUnderWayIsNotCancelledAndTheLastToFinishPlays) {
  Open();
  // Nothing has been answered yet, so the two presses leave A, B and C all pending. C is then
  // answered before A, and B stays open to the end.
  Press("next");
  Press("next");
  EXPECT_EQ(http->Pending().size(), 3u);
  Answer(kC, 200, SilentMpeg(40));
  Answer(kA, 200, SilentMpeg(40));
  EXPECT_EQ(ClipUrl(), kA);
  EXPECT_EQ(Track(), "Track 3");  // the label names the track last asked for
  EXPECT_EQ(http->Cancelled(), 0);
}

TEST_F(Radio, AnEmptyPlaylistSaysSoAndTheButtonsDoNothing) {
  Open("");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Error loading audio: the playlist of Radio is empty"));
  Press("next");
  Press("prev");
  EXPECT_TRUE(http->Requested().empty());
  // With no tracks there is nothing to go round, so the index must stay put in both directions.
  EXPECT_EQ(radio->CurrentTrack(), 0);
}

// A 2x1 24-bit BMP: the smallest picture the decoder takes without an encoder at hand.
std::string TinyBmp() {
  std::string file = "BM";
  // The file size: 54 bytes of headers (14 for the file, 40 for the picture) and 8 of pixels.
  // Change the picture's size and this must follow.
  PutU32(file, 62);
  PutU32(file, 0);
  PutU32(file, 54);
  PutU32(file, 40);
  PutU32(file, 2);
  PutU32(file, 1);
  PutU16(file, 1);
  PutU16(file, 24);
  // 24 zero bytes fill up the 40-byte picture header, of which 16 are written above.
  for (int i = 0; i < 6; ++i) PutU32(file, 0);
  // Two pixels of three bytes, stored blue first, make 6, padded to 8 because BMP rows end on a
  // multiple of four. The explicit length is needed: the literal starts with a zero byte, where a
  // plain C string would end.
  file += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);  // red, green, row padding
  return file;
}

struct MenuPicture : Downloads {
  // Starts the scene anew on every call, so a test must use the Image returned last. The step lets
  // the loader send its request before the test answers it.
  Image* Open(const std::string& url) {
    Start(R"({"name": "Loader", "components": [{"type": "LoadImageFromUrl", "fields": {"imageURL": ")" + url +
          R"(", "targetImage": {"component": "picC"}}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Picture", "components": [{"type": "ScreenRect"}, {"id": "picC", "type": "Image"}]}]})");
    h.Step();
    return Find("Picture")->GetComponent<Image>();
  }
};

TEST_F(MenuPicture, ShowsTheWholeDownloadedPictureCentred) {
  Image* image = Open("https://pics.test/menu.bmp");
  EXPECT_EQ(image->GetSprite(), nullptr);
  Answer("https://pics.test/menu.bmp", 200, TinyBmp());
  const auto& sprite = image->GetSprite();
  ASSERT_NE(sprite, nullptr);
  // The sprite must cover the full 2 by 1 pixels, and its pivot is given as a fraction of that
  // size, so 0.5 is the middle.
  EXPECT_EQ(sprite->Rect(), (SpriteRect{0, 0, 2, 1}));
  EXPECT_EQ(sprite->Pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
}

TEST_F(MenuPicture, AFailedDownloadLeavesThePictureAsItWas) {
  // One download fails by its status, the other arrives but cannot be decoded. For the second only
  // the start of the message is checked, as the rest is the decoder's wording.
  const struct {
    long status;
    std::string body;
    const char* logged;
  } cases[] = {{404, "", "Failed to load image: HTTP error 404"}, {200, "not a picture", "Failed to load image: "}};
  for (const auto& c : cases) {
    // Without this the 404 line of the first case would also satisfy the second, whose expected
    // text is a prefix of it.
    d->Logs().Clear();
    Image* image = Open("https://pics.test/menu.bmp");
    Answer("https://pics.test/menu.bmp", c.status, c.body);
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, c.logged)) << c.logged;
  }
}

TEST_F(MenuPicture, WithoutAnAddressItSaysSoAndDownloadsNothing) {
  Open("");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Failed to load image: no imageURL is set on Loader"));
  EXPECT_TRUE(http->Requested().empty());
}

}  // namespace
}  // namespace redline::testing
