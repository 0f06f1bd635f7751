#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"

namespace redline {

enum class VideoState { Stopped, Preparing, Playing, Paused };

// Plays a video from an http or https URL (or one relative to the device's MediaAddress) into a
// named render target (a screen in the map).
// Play is asynchronous: it prepares the source first and starts in a later frame, never within
// the call. Stop goes back to the start. The position advances on game time, so the video
// stands still at time scale 0. Headless (no VideoBackend on the device) nothing is
// downloaded: the player only keeps this state, which tests read.
class VideoPlayer : public Component {
  REDLINE_COMPONENT(VideoPlayer)
 public:
  static void Describe(TypeBuilder<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("loop", &VideoPlayer::loop)
        .Field("playOnCreation", &VideoPlayer::playOnCreation)
        .Field("renderTarget", &VideoPlayer::renderTarget)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop)
        .Method("Prepare", &VideoPlayer::Prepare);
  }

  // Stopped: prepares (when not yet prepared), then plays from the start. Paused: resumes.
  // Without a usable URL it logs a warning, keeps the reason in Error() and stays stopped.
  void Play();
  void Pause();
  // Back to the start; what was prepared stays prepared unless the URL changes.
  void Stop();
  // Prepares without playing; it ends stopped at the start and prepared.
  void Prepare();

  VideoState State() const { return state_; }
  bool IsPlaying() const { return state_ == VideoState::Playing; }
  bool IsPaused() const { return state_ == VideoState::Paused; }
  bool IsPreparing() const { return state_ == VideoState::Preparing; }
  bool IsPrepared() const { return prepared_; }
  // Seconds into the video.
  double Time() const { return time_; }
  // Seconds; 0 while unknown (always so headless), when it plays on without an end.
  double Length() const { return length_; }
  const std::string& Error() const { return error_; }
  // The address a backend opens: `url` resolved through MediaAddress when preparing began.
  const std::string& SourceUrl() const { return source_; }
  // Bumped on every change a backend may have to follow.
  unsigned Version() const { return version_; }

  // From the device's VideoBackend: the source is ready (length 0 if unknown) or failed.
  void FinishPrepare(double lengthSeconds);
  void FailPrepare(std::string error);

  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  std::string url;
  bool loop = false;
  bool playOnCreation = false;
  std::string renderTarget;

 private:
  void StartPreparing(bool thenPlay);
  void Release();
  void Changed() { ++version_; }

  VideoState state_ = VideoState::Stopped;
  bool playWhenReady_ = false;  // while preparing
  std::int64_t prepareFrame_ = 0;
  bool prepared_ = false;
  std::string preparedUrl_;
  std::string source_;
  double time_ = 0.0;
  double length_ = 0.0;
  std::string error_;
  unsigned version_ = 0;
};

}  // namespace redline
