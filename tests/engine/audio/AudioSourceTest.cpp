// Audio sources on the recording backend: play, pause, resume, stop, is-playing, one-shots,
// clips at a point, distance fades and the master volume.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "audio/AudioListener.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "harness/Harness.h"

namespace redline::testing {
namespace {

using Kind = AudioEvent::Kind;

// Each step lasts 0.1 s and the clip 1 s, so expected playhead times can be read off the step
// counts: three steps are 0.3 s.
struct AudioFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice();
  AudioSource* source = nullptr;

  void SetUp() override {
    h.With(d, [&] {
      source = &Objects::Create("Speaker").AddComponent<AudioSource>();
      source->clip = SilentClip("song", 1.0f);
    });
  }
  template <class F>
  decltype(auto) With(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
  RecordingAudioBackend& Recorded() { return *AudioMixer::Of(d).Recording(); }
  // Reduces the recorded events to their kinds, for tests that check just the order of backend
  // calls.
  std::vector<Kind> Kinds() {
    std::vector<Kind> out;
    for (const auto& e : Recorded().Events()) out.push_back(e.kind);
    return out;
  }
};

TEST_F(AudioFixture, PauseResumesWhereItWasAndStopGoesBackToTheStart) {
  With([&] { source->Play(); });
  // Three steps bring the playhead to 0.3 s. The five paused ones add nothing, and two more after
  // resuming make 0.5 s.
  h.Step(3);
  With([&] {
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
  });
  h.Step(5);  // paused time does not count
  With([&] {
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    source->Play();  // resumes
  });
  h.Step(2);
  With([&] {
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    source->Play();  // from the start after a stop
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
  });
  // The same Play call reaches the backend as Resume after a pause, but as a new Play after a
  // stop.
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop, Kind::Play}));
}

TEST_F(AudioFixture, AClipThatDoesNotLoopEndsOnRealTimeEvenAtTimeScaleZero) {
  struct Case {
    bool loop;
    int frames;
    bool playing;
    float time;
  };
  // The clip lasts ten steps. Without looping the playhead stays at 1.0 however many more pass;
  // with looping it wraps, so 13 steps give 1.3 - 1.0 = 0.3.
  const Case cases[] = {{false, 9, true, 0.9f}, {false, 10, false, 1.0f}, {false, 30, false, 1.0f},
                        {true, 10, true, 0.0f}, {true, 13, true, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " frames " << c.frames);
    With([&] {
      Time::SetScale(0.0f);
      source->loop = c.loop;
      source->Play();
    });
    h.Step(c.frames);
    With([&] {
      EXPECT_EQ(source->IsPlaying(), c.playing);
      EXPECT_NEAR(source->Time(), c.time, 1e-3f);
      // Stopping rewinds the playhead, so the next case starts from zero and not from where this
      // one ended.
      source->Stop();
    });
  }
  // An ended clip plays again from the start.
  With([&] {
    source->loop = false;
    source->Play();
  });
  h.Step(12);
  With([&] {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
  });
}

TEST_F(AudioFixture, PitchChangesApplyFromWhenTheyAreMade) {
  With([&] { source->Play(); });
  h.Step(2);  // 0.2 s at pitch 1
  With([&] { source->pitch = 2.0f; });
  h.Step(1);  // the change reaches the voice at the end of this frame
  h.Step(1);  // 0.2 s more at pitch 2
  // The first two steps give 0.2 s. The step in which the pitch changes still runs at the old rate
  // and adds 0.1 s, and the last one adds 0.1 * 2 = 0.2 s.
  With([&] { EXPECT_NEAR(source->Time(), 0.2f + 0.1f + 0.2f, 1e-4f); });
}

TEST_F(AudioFixture, OneShotsOverlapWithoutChangingIsPlaying) {
  auto shot = SilentClip("shot", 0.25f);
  With([&] {
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);  // nothing to play
    // The null one-shot must not have added a third voice.
    EXPECT_EQ(AudioMixer::Of(d).Voices().size(), 2u);
  });
  // Three steps are 0.3 s, just past the 0.25 s shot, so both voices have ended and been removed.
  h.Step(3);
  With([&] {
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_TRUE(AudioMixer::Of(d).Voices().empty());
  });
  EXPECT_EQ(Recorded().Count(Kind::OneShot, "shot"), 2);
  EXPECT_FLOAT_EQ(Recorded().Events().front().volume, 0.5f);
}

TEST_F(AudioFixture, DisablingOrDestroyingTheSourceSilencesIt) {
  With([&] {
    source->loop = true;
    source->Play();
    // At 5 s the shot would outlast the test, and the looping clip has no end, so an empty voice
    // list can only come from disabling the source.
    source->PlayOneShot(SilentClip("shot", 5.0f));
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AudioMixer::Of(d).Voices().empty());
    source->SetEnabled(true);
    // Playing again gives the destroyed source a voice to silence; otherwise the final check would
    // hold without testing anything.
    source->Play();
    Objects::Destroy(source->Object());
  });
  // Destruction takes effect at the end of the frame, so the voices are checked after a step.
  h.Step();
  With([&] { EXPECT_TRUE(AudioMixer::Of(d).Voices().empty()); });
}

TEST_F(AudioFixture, AClipAtAPointPlaysFromATemporaryObjectThatGoesWhenItEnds) {
  // This handle turns false once its object is destroyed, so it can still be tested after the
  // carrier has gone, when a raw pointer would dangle.
  Ref<AudioSource> carrier;
  With([&] {
    Time::SetScale(0.0f);  // the carrier's life is real time too
    carrier = Ref<AudioSource>::FromRaw(AudioSource::PlayClipAtPoint(SilentClip("hit", 0.35f), {1, 2, 3}, 0.55f));
    // Without a clip no carrier is made. The call adds no event either, as the last one recorded
    // below is still the "hit".
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1.0f), nullptr);
  });
  ASSERT_TRUE(carrier);
  const AudioEvent& e = Recorded().Events().back();
  EXPECT_EQ(e.clip, "hit");
  EXPECT_FLOAT_EQ(e.volume, 0.55f);
  EXPECT_FLOAT_EQ(e.spatialBlend, 1.0f);
  EXPECT_EQ(e.position, Vector3(1, 2, 3));
  // At 0.3 s the 0.35 s clip is still playing, so the carrier must exist. Two more steps reach 0.5
  // s, past its end.
  h.Step(3);
  EXPECT_TRUE(carrier);
  h.Step(2);
  EXPECT_FALSE(carrier);
}

TEST_F(AudioFixture, HeardVolumeCombinesMasterVolumeDistanceAndSpatialBlend) {
  struct Case {
    float blend;
    AudioRolloff rolloff;
    float distance;
    float heard;
  };
  // Volume 0.8, master 0.5, min distance 2, max distance 10.
  const Case cases[] = {
      {0.0f, AudioRolloff::Logarithmic, 8.0f, 0.4f},           // flat 2D: no fade
      {1.0f, AudioRolloff::Logarithmic, 1.0f, 0.4f},           // inside the minimum distance
      {1.0f, AudioRolloff::Logarithmic, 8.0f, 0.4f * 0.25f},   // min / distance
      {1.0f, AudioRolloff::Logarithmic, 40.0f, 0.4f * 0.2f},   // held at the maximum distance
      {0.5f, AudioRolloff::Logarithmic, 8.0f, 0.4f * 0.625f},  // half way between
      {1.0f, AudioRolloff::Linear, 6.0f, 0.4f * 0.5f},
      {1.0f, AudioRolloff::Linear, 12.0f, 0.0f},
  };
  With([&] {
    // The listener stays where it was created while the source moves along z, so each case's z
    // value serves as the distance.
    Objects::Create("Ears").AddComponent<AudioListener>();
    AudioMixer::Of(d).SetMasterVolume(0.5f);
    // 0.8 times the master's 0.5 gives the 0.4 that the table starts from. At distance 8 the
    // logarithmic fade is 2 / 8 = 0.25, and a blend of 0.5 lies midway between 1 and that, 0.625.
    // The linear fade at 6 is (10 - 6) / (10 - 2) = 0.5.
    source->volume = 0.8f;
    source->minDistance = 2.0f;
    source->maxDistance = 10.0f;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "blend " << c.blend << " distance " << c.distance);
      source->spatialBlend = c.blend;
      source->rolloff = c.rolloff;
      source->Object().GetTransform().SetPosition({0, 0, c.distance});
      source->Play();
      // Play is called again without a stop in between and must replace the earlier voice. With a
      // second one in the list, index 0 could be the previous case's.
      ASSERT_EQ(AudioMixer::Of(d).Voices().size(), 1u);
      EXPECT_NEAR(AudioMixer::Of(d).HeardVolume(*AudioMixer::Of(d).Voices()[0]), c.heard, 1e-5f);
    }
    // The master volume is held to the range 0 to 1: 3 becomes 1 and -1 becomes 0.
    AudioMixer::Of(d).SetMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Of(d).MasterVolume(), 1.0f);
    AudioMixer::Of(d).SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Of(d).MasterVolume(), 0.0f);
  });
}

TEST_F(AudioFixture, PlayWithoutAClipDoesNothing) {
  With([&] {
    // Takes away the clip that SetUp assigned, so Play has nothing to start and the backend must
    // hear of no event at all.
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
  });
  EXPECT_TRUE(Recorded().Events().empty());
}

}  // namespace
}  // namespace redline::testing
