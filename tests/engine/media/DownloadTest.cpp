// Downloads over loopback HTTP through libcurl, awaited by routines; and the scripted fake.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <stb_image_write.h>

#include "AudioFixtures.h"
#include "core/Objects.h"
#include "core/Routine.h"
#include "harness/Harness.h"
#include "media/CurlTransport.h"
#include "media/DownloadRequest.h"
#include "media/DownloadSystem.h"
#include "media/FakeHttpTransport.h"
#include "media/MediaAddress.h"
#include "tones/ToneMpeg.h"

namespace redline::testing {
namespace {

// Encodes the picture in memory, so the test needs no file on disk. The callback appends to the
// string passed as its context, and the last argument, 8, is the row stride: 2 pixels of 4 bytes.
std::string TinyPng() {
  // 2 x 1: red on the left, blue on the right.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }, &out,
      2, 1, 4, rgba, 8);
  return out;
}

// A loopback server with fixed routes, on a free port, for the length of a test.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello there", "text/plain"); });
    server_.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(TinyPng(), "image/png"); });
    server_.Get("/beep.wav", [](const httplib::Request&, httplib::Response& res) {
      // 250 mono samples of 2 bytes at 1000 a second make 0.25 s, the length the test expects of
      // the decoded clip.
      res.set_content(WavFile(1, 1, 1000, 16, std::string(250 * 2, '\0')), "audio/wav");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    // A chunked response carries no Content-Length, so the client can't refuse these 5000 bytes up
    // front and has to notice the limit while the body arrives. The route above sends the same
    // amount with its length announced.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        const std::string block(1000, 'y');
        for (int i = 0; i < 5; ++i) sink.write(block.data(), block.size());
        sink.done();
        return true;
      });
    });
    // Redirects to itself without end, so a request finishes only when the client gives up
    // following.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        // Tells the test that the transfer is under way. It is set on a server thread, hence the
        // atomic.
        slowStarted_ = true;
        // Trickle until the test ends (or a safety bound).
        for (int i = 0; i < 500 && !stopping_; ++i) {
          // A failed write means the client has gone. Returning false ends the response there,
          // rather than looping on to the bound of 500 x 10 ms = 5 s.
          if (!sink.write("z", 1)) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sink.done();
        return true;
      });
    });
    // A slow mobile link: a real track in small pieces, 3 s in all, never 1 s without a byte.
    server_.Get("/trickle.mp3", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("audio/mpeg", [this](std::size_t, httplib::DataSink& sink) {
        const std::string& track = TrickledTrack();
        // Adding 1 after the division keeps the count at 30 pieces or fewer, and the step above
        // zero. A track of 16,000 bytes gives pieces of 534, and 30 of them cover it; with 100 ms
        // after each, that is about 3 s.
        const std::size_t piece = track.size() / 30 + 1;
        for (std::size_t at = 0; at < track.size() && !stopping_; at += piece) {
          // The last piece is usually shorter, so its size is cut to what is left of the track.
          if (!sink.write(track.data() + at, std::min(piece, track.size() - at))) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        sink.done();
        return true;
      });
    });
    // A server that sends a little and then nothing (for at most 5 s, or until the test ends).
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        if (!sink.write("abc", 3)) return false;
        // Keeps the connection open without writing, so the client sees silence and not an end of
        // the body. Sleeping in short steps lets the destructor's flag end the wait within about
        // 10 ms.
        for (int i = 0; i < 500 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sink.done();
        return true;
      });
    });
    // Sends small writes at once instead of letting TCP gather them, so the trickling routes keep
    // their pace on the wire.
    server_.set_tcp_nodelay(true);
    // Binding comes before the thread starts, so the port is known to Url and is not written while
    // another thread runs. The constructor then waits until the server is running, so a test can
    // send requests as soon as it has the object.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: the flag first lets streaming handlers leave their loops, stop then makes
  // the listening call return, and join waits for the thread. Without the flag a slow or stalled
  // response could hold up the end of a test for seconds. The handlers use this object's members,
  // so they must be finished before those go.
  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  // Encodes the track on first use and shares it afterwards. Initialisation of a local static is
  // thread-safe, so server threads may call this at the same time.
  static const std::string& TrickledTrack() {
    static const std::string track = ToneMpeg(Tone{440.0f, 660.0f, 0.3f, 1.0f, 44100, 128});
    return track;
  }
  // The path must begin with a slash, as it is put straight after the port.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  bool SlowStarted() const { return slowStarted_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> slowStarted_{false};
  // Set by the destructor on the test's thread and polled by the streaming handlers on the
  // server's threads.
  std::atomic<bool> stopping_{false};
};

// Downloads one URL in a routine and keeps what the routine saw.
class Fetcher : public Component {
  REDLINE_COMPONENT(Fetcher)
 public:
  // These first three fields are inputs that the routine reads when it builds its request, so they
  // are set before Fetch. The rest are results, meaningful once finished is true.
  DownloadKind kind = DownloadKind::Bytes;
  std::size_t maxBytes = std::size_t{1} << 20;
  int stallSeconds = 30;
  bool finished = false;
  bool ok = false;
  std::string error;
  std::string body;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<AudioClip> clip;

  void Fetch(std::string url) { StartRoutine(Run(std::move(url))); }

 private:
  // Takes the address by value, so the coroutine frame owns its copy and doesn't depend on the
  // caller's string after Fetch returns.
  Routine Run(std::string url) {
    DownloadRequest r = kind == DownloadKind::Texture     ? DownloadRequest::ForTexture(url)
                        : kind == DownloadKind::AudioClip ? DownloadRequest::ForAudioClip(url)
                                                          : DownloadRequest::ForBytes(url);
    // The limits are put on the request before it is sent, so they hold for the whole transfer.
    r.Limits().maxBytes = maxBytes;
    r.Limits().stallSeconds = stallSeconds;
    // The routine is suspended here until the request is done, whether it succeeded or failed. The
    // request is a local of the coroutine, so destroying a suspended routine destroys the request
    // too; the test that destroys a fetcher in mid-flight relies on this.
    co_await r.Send();
    // There is no suspension from here to the end, so a test that sees finished between frames
    // also sees all the results below. They are copied out because the request ends with the
    // routine.
    finished = true;
    ok = r.Succeeded();
    error = r.Error();
    body = r.Body();
    texture = r.DownloadedTexture();
    clip = r.Clip();
  }
};

struct DownloadFixture : ::testing::Test {
  // Declared first, so it is destroyed last: the harness and its device, with any transfers still
  // open, go before the server they talk to.
  LoopbackServer server;
  Harness h;
  Device& d = h.AddDevice();
  DownloadSystem& downloads = d.AddSystem(std::make_unique<DownloadSystem>());

  // A path with a leading slash goes to the loopback server. Anything else is passed on unchanged,
  // which lets tests ask for relative addresses, other schemes and dead ports. The fetcher
  // returned belongs to its scene object, so the reference is good only while that object lives.
  Fetcher& Start(const std::string& path, DownloadKind kind = DownloadKind::Bytes, std::size_t maxBytes = 1 << 20,
                 int stallSeconds = 30) {
    return h.With(d, [&]() -> Fetcher& {
      auto& f = Objects::Create("Fetcher").AddComponent<Fetcher>();
      f.kind = kind;
      f.maxBytes = maxBytes;
      f.stallSeconds = stallSeconds;
      f.Fetch(path.starts_with("/") ? server.Url(path) : path);
      return f;
    });
  }
  // Real sockets: give the server a moment between frames.
  bool StepUntil(const std::function<bool()>& done, int frames = 5000) {
    // The limit counts frames, but each unfinished check sleeps at least 1 ms, so the default of
    // 5000 allows roughly five seconds or more of real time.
    return h.RunUntil([&] {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    }, frames);
  }
};

TEST_F(DownloadFixture, ARoutineAwaitsBytesPicturesAndSounds) {
  // All four start in the same frame and are awaited together, so the transfers overlap. The
  // second follows a redirect and must end with the same body as the first.
  Fetcher& bytes = Start("/hello");
  Fetcher& moved = Start("/moved");
  Fetcher& pic = Start("/pic.png", DownloadKind::Texture);
  Fetcher& wav = Start("/beep.wav", DownloadKind::AudioClip);
  EXPECT_FALSE(bytes.finished);  // never within the frame that asked
  ASSERT_TRUE(StepUntil([&] { return bytes.finished && moved.finished && pic.finished && wav.finished; }));

  EXPECT_TRUE(bytes.ok) << bytes.error;
  EXPECT_EQ(bytes.body, "hello there");
  EXPECT_TRUE(moved.ok) << moved.error;
  EXPECT_EQ(moved.body, "hello there");
  ASSERT_TRUE(pic.texture) << pic.error;
  EXPECT_EQ(pic.texture->Width(), 2);
  // The packed value has red in its highest byte and alpha in its lowest, so these two are opaque
  // red and opaque blue, matching the left and right pixels of the encoded picture.
  EXPECT_EQ(pic.texture->PixelRgba(0, 0), 0xFF0000FFu);
  EXPECT_EQ(pic.texture->PixelRgba(1, 0), 0x0000FFFFu);
  ASSERT_TRUE(wav.clip) << wav.error;
  EXPECT_FLOAT_EQ(wav.clip->Length(), 0.25f);
  EXPECT_EQ(downloads.InFlight(), 0u);
}

// Scene data names shipped media relative to the device's services address, whatever port
// the run chose.
TEST_F(DownloadFixture, ARelativeAddressResolvesAgainstTheDevicesMediaBase) {
  Fetcher& before = Start("pic.png");
  // The base is set in the same frame, before any step, yet the earlier request still fails:
  // setting a base does not repair a request that was already sent.
  MediaAddress::SetBase(d, server.Url("/"));
  Fetcher& pic = Start("pic.png", DownloadKind::Texture);
  Fetcher& absolute = Start(server.Url("/hello"));
  ASSERT_TRUE(StepUntil([&] { return before.finished && pic.finished && absolute.finished; }));
  EXPECT_FALSE(before.ok);  // no base yet: not an http address
  EXPECT_NE(before.error.find("only http and https"), std::string::npos) << before.error;
  ASSERT_TRUE(pic.texture) << pic.error;
  EXPECT_EQ(pic.texture->Width(), 2);
  EXPECT_EQ(absolute.body, "hello there");

  struct Case {
    std::string base, url, joined;
  };
  // Exactly one slash joins the two parts, whether the base, the address or neither brings its
  // own, and a path in the base is kept. A full address ignores the base, an empty base leaves the
  // address alone, and an empty address stays empty instead of becoming the base.
  for (const Case& c : std::vector<Case>{{"http://h:5056", "media/a.mp3", "http://h:5056/media/a.mp3"},
                                         {"http://h:5056/", "/media/a.mp3", "http://h:5056/media/a.mp3"},
                                         {"https://h/api", "media/a.mp3", "https://h/api/media/a.mp3"},
                                         {"http://h:5056", "https://cdn/x.png", "https://cdn/x.png"},
                                         {"", "media/a.mp3", "media/a.mp3"},
                                         {"http://h:5056", "", ""}}) {
    EXPECT_EQ(MediaAddress::Join(c.base, c.url), c.joined) << c.base << " + " << c.url;
  }
}

TEST_F(DownloadFixture, FailuresCarryTheirErrorText) {
  struct Case {
    std::string path;
    DownloadKind kind;
    std::size_t maxBytes;
    std::string error;  // a part of the text
  };
  // The expected texts are fragments, so wording around them may change. The last drops its first
  // letter to match "Connect" and "connect" alike. The two decode failures come from a successful
  // download of plain text that is read as the wrong kind.
  const Case cases[] = {
      {"/missing", DownloadKind::Bytes, 1 << 20, "HTTP error 404"},
      {"/hello", DownloadKind::Texture, 1 << 20, "Cannot decode picture"},
      {"/hello", DownloadKind::AudioClip, 1 << 20, "Cannot decode sound"},
      {"/big", DownloadKind::Bytes, 1000, "size limit of 1000 bytes"},          // announced length
      {"/big-chunked", DownloadKind::Bytes, 1000, "size limit of 1000 bytes"},  // counted as it comes
      {"/loop", DownloadKind::Bytes, 1 << 20, "redirect"},
      {"file:///etc/passwd", DownloadKind::Bytes, 1 << 20, "only http and https"},
      {"ftp://127.0.0.1/x", DownloadKind::Bytes, 1 << 20, "only http and https"},
      {"http://127.0.0.1:1/", DownloadKind::Bytes, 1 << 20, "onnect"},  // nothing listens there
  };
  // Starts every case before stepping, so the failures run side by side and must not disturb each
  // other. Entry i here belongs to case i, which the checks below depend on.
  std::vector<Fetcher*> started;
  for (const Case& c : cases) started.push_back(&Start(c.path, c.kind, c.maxBytes));
  ASSERT_TRUE(StepUntil([&] {
    return std::all_of(started.begin(), started.end(), [](Fetcher* f) { return f->finished; });
  }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_FALSE(started[i]->ok);
    EXPECT_NE(started[i]->error.find(cases[i].error), std::string::npos) << started[i]->error;
    // Holds also where bytes did arrive, as with the text that would not decode or the body cut
    // off at its limit.
    EXPECT_TRUE(started[i]->body.empty());
  }
}

TEST_F(DownloadFixture, ASlowLinkThatKeepsSendingCompletesAndOneThatStopsFailsSayingSo) {
  // Each waits at most a second for a byte, and the track takes three seconds to arrive.
  Fetcher& slow = Start("/trickle.mp3", DownloadKind::AudioClip, 1 << 20, 1);
  Fetcher& stalled = Start("/stall", DownloadKind::Bytes, 1 << 20, 1);
  // The default number of frames could run out in little over five seconds, too near to the three
  // this track needs on a busy machine.
  ASSERT_TRUE(StepUntil([&] { return slow.finished && stalled.finished; }, 30000));
  ASSERT_TRUE(slow.ok) << slow.error;
  ASSERT_TRUE(slow.clip);
  // The clip plays while it decodes; its length is whole once the decode is done.
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return slow.clip->IsComplete();
  }, 30000));
  EXPECT_EQ(slow.clip->Channels(), 2);
  EXPECT_NEAR(slow.clip->Length(), 1.0f, 0.1f);
  EXPECT_FALSE(stalled.ok);
  EXPECT_EQ(stalled.error, "Download stalled: nothing received for 1 s");
  // The three bytes that came before the silence are not handed over as a body.
  EXPECT_TRUE(stalled.body.empty());
}

TEST_F(DownloadFixture, DisposingMidFlightAbortsTheTransfer) {
  // Optional, so that the request can be made inside the device's block and still be held and
  // disposed of after it.
  std::optional<DownloadRequest> r;
  h.With(d, [&] {
    r.emplace(DownloadRequest::ForBytes(server.Url("/slow")));
    r->Send();
  });
  // Waits until the server is sending, so that the disposal hits a live transfer and not one still
  // waiting to connect.
  ASSERT_TRUE(StepUntil([&] { return server.SlowStarted(); }));
  h.Step(3);
  EXPECT_FALSE(r->IsDone());
  r->Dispose();
  EXPECT_TRUE(r->IsDone());
  EXPECT_FALSE(r->Succeeded());
  EXPECT_EQ(r->Error(), "Request aborted");
  EXPECT_EQ(downloads.InFlight(), 0u);
  // The fixture adds the download system without naming a transport, and this cast relies on the
  // default being the curl one.
  EXPECT_EQ(static_cast<CurlTransport&>(downloads.Transport()).Running(), 0u);  // the handle is gone
  h.Step(5);
  EXPECT_EQ(r->Error(), "Request aborted");  // nothing arrives later
}

TEST_F(DownloadFixture, AFetcherDestroyedMidFlightGetsNoCompletion) {
  Fetcher& f = Start("/slow");
  // The plain reference dangles once the object is destroyed, so the test keeps this handle, which
  // turns false instead. After the destroy only the handle may be used.
  Ref<Fetcher> ref = f.Self<Fetcher>();
  ASSERT_TRUE(StepUntil([&] { return server.SlowStarted(); }));
  h.With(d, [&] { Objects::Destroy(f.Object()); });
  h.Step(2);  // destroyed at the end of one frame, its routine let go in the next
  EXPECT_FALSE(ref);
  EXPECT_EQ(downloads.InFlight(), 0u);  // its routine's request went with it
  EXPECT_EQ(static_cast<CurlTransport&>(downloads.Transport()).Running(), 0u);
}

TEST(FakeDownloads, ALongTrackIsPlayableFromItsFirstPartAndFillsTo16BitSamples) {
  Harness h;
  Device& d = h.AddDevice();
  auto& system = d.AddSystem(std::make_unique<DownloadSystem>(std::make_unique<FakeHttpTransport>()));
  auto& fake = static_cast<FakeHttpTransport&>(system.Transport());
  // A minute of sound takes long enough to decode that the request can finish well before the clip
  // is full, which is what the two waits below tell apart.
  fake.Serve("http://x/long.mp3", 200, ToneMpeg(Tone{440.0f, 660.0f, 0.3f, 60.0f, 44100, 96}));
  std::optional<DownloadRequest> r;
  h.With(d, [&] {
    r.emplace(DownloadRequest::ForAudioClip("http://x/long.mp3"));
    r->Send();
  });
  // Steps frames with a short real sleep, because the decoding advances on its own thread and not
  // with the harness's clock.
  const auto waitFor = [&](const std::function<bool()>& done) {
    return h.RunUntil([&] {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    }, 20000);
  };
  ASSERT_TRUE(waitFor([&] { return r->IsDone(); }));
  ASSERT_TRUE(r->Succeeded()) << r->Error();
  const auto clip = r->Clip();
  // A finished request promises at least one decode step of frames to play, not the whole track.
  EXPECT_GE(clip->Frames(), AudioDecodeWorker::kStepFrames);
  EXPECT_EQ(system.InFlight(), 0u);
  r.reset();  // the clip outlives its request and goes on filling
  ASSERT_TRUE(waitFor([&] { return clip->IsComplete(); }));
  EXPECT_NEAR(clip->Length(), 60.0f, 0.1f);
  EXPECT_EQ(clip->Channels(), 2);
  // Two channels of 2 bytes make 4 bytes a frame, with one chunk allowed as spare room. For 60 s
  // at 44,100 frames a second that is about 10.6 MB plus the chunk, where floats would need about
  // 21.2 MB.
  EXPECT_LE(clip->MemoryBytes(), (clip->Frames() + PcmStream::kChunkFrames) * 2 * sizeof(std::int16_t)) << "16-bit, not floats";
}

TEST(FakeDownloads, TheTestChoosesTheOrderOfCompletions) {
  Harness h;
  Device& d = h.AddDevice();
  auto& system = d.AddSystem(std::make_unique<DownloadSystem>(std::make_unique<FakeHttpTransport>()));
  auto& fake = static_cast<FakeHttpTransport&>(system.Transport());
  // Only this address has an answer prepared. The other two requests stay pending until the test
  // answers them by hand.
  fake.Serve("http://x/ready", 200, "now");
  std::optional<DownloadRequest> a, b, c;
  h.With(d, [&] {
    a.emplace(DownloadRequest::ForBytes("http://x/a"));
    b.emplace(DownloadRequest::ForBytes("http://x/b"));
    c.emplace(DownloadRequest::ForBytes("http://x/ready"));
    a->Send();
    b->Send();
    c->Send();
  });
  EXPECT_EQ(fake.Pending().size(), 2u);
  h.Step();
  EXPECT_TRUE(c->Succeeded());
  EXPECT_EQ(c->Body(), "now");
  // Answers the second request while the first is still open, to show that completions need not
  // follow the order of sending. Each result is checked after a step.
  fake.Respond("http://x/b", 200, "bee");
  h.Step();
  EXPECT_TRUE(b->Succeeded());
  EXPECT_FALSE(a->IsDone());
  fake.Fail("http://x/a", "Could not resolve host: x");
  h.Step();
  EXPECT_EQ(a->Error(), "Could not resolve host: x");

  // Without a download system, a request ends at once as failed.
  Device& bare = h.AddDevice();
  h.With(bare, [&] {
    DownloadRequest r = DownloadRequest::ForBytes("http://x/a");
    // Done straight from Send, with no frame stepped, so a caller on such a device is not left
    // waiting.
    EXPECT_TRUE(r.Send().IsDone());
    EXPECT_EQ(r.Error(), "Downloads are not available on this device");
  });
}

}  // namespace
}  // namespace redline::testing
