/*
 * Runs the player's state machine and its clock, while a backend, if the device has one, does the
 * downloading and drawing. Play and Prepare lead to StartPreparing, and the backend's later answer
 * moves the player on to Playing or Stopped. Each state change bumps the version, which lets a
 * backend notice it.
 */
#include "media/VideoPlayer.h"

#include <cmath>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "media/MediaAddress.h"
#include "media/VideoBackend.h"

namespace redline {

void VideoPlayer::OnCreated() {
  if (playOnCreation) Play();
}

void VideoPlayer::Play() {
  switch (state_) {
    case VideoState::Playing:
      return;
    case VideoState::Paused:
      state_ = VideoState::Playing;
      break;
    case VideoState::Preparing:
      // Only remembered here; FinishPrepare acts on it, unless Pause or Stop clears it first.
      playWhenReady_ = true;
      break;
    case VideoState::Stopped:
      if (!prepared_ || preparedUrl_ != url) return StartPreparing(true);
      time_ = 0.0;
      state_ = VideoState::Playing;
      break;
  }
  Changed();
}

void VideoPlayer::Prepare() {
  if (state_ == VideoState::Stopped && (!prepared_ || preparedUrl_ != url)) StartPreparing(false);
}

void VideoPlayer::Pause() {
  if (state_ == VideoState::Playing) state_ = VideoState::Paused;
  else if (state_ == VideoState::Preparing) playWhenReady_ = false;
  else return;
  Changed();
}

void VideoPlayer::Stop() {
  if (state_ == VideoState::Preparing) Release();  // the prepare in flight is dropped
  state_ = VideoState::Stopped;
  playWhenReady_ = false;
  time_ = 0.0;
  Changed();
}

void VideoPlayer::StartPreparing(bool thenPlay) {
  source_ = MediaAddress::Resolve(GetDevice(), url);
  const bool web = source_.starts_with("http://") || source_.starts_with("https://");
  // A refused address returns before anything is released, so an earlier prepared clip stays
  // usable.
  if (!web) {
    error_ = url.empty() ? "No video URL is set" : "Cannot play video " + url + ": only http and https are allowed";
    Log::Warning("VideoPlayer on " + Object().Name() + ": " + error_);
    Changed();
    return;
  }
  if (prepared_) Release();
  prepared_ = false;
  error_.clear();
  length_ = 0.0;
  time_ = 0.0;
  state_ = VideoState::Preparing;
  playWhenReady_ = thenPlay;
  prepareFrame_ = GetDevice().Clock().frameCount;
  Changed();
  // Called last, because FinishPrepare and FailPrepare are ignored unless the state is already
  // Preparing.
  if (auto* backend = GetDevice().FindSystem<VideoBackend>()) backend->Prepare(*this);
}

void VideoPlayer::FinishPrepare(double lengthSeconds) {
  // Drops an answer that arrives after Stop.
  if (state_ != VideoState::Preparing) return;
  prepared_ = true;
  preparedUrl_ = url;
  length_ = lengthSeconds > 0.0 ? lengthSeconds : 0.0;
  time_ = 0.0;
  state_ = playWhenReady_ ? VideoState::Playing : VideoState::Stopped;
  playWhenReady_ = false;
  Changed();
}

void VideoPlayer::FailPrepare(std::string error) {
  if (state_ != VideoState::Preparing) return;
  error_ = std::move(error);
  Log::Warning("VideoPlayer on " + Object().Name() + ": " + error_);
  state_ = VideoState::Stopped;
  playWhenReady_ = false;
  Changed();
}

void VideoPlayer::OnFrame() {
  if (state_ == VideoState::Playing) {
    time_ += redline::Time::FrameTime();
    if (length_ > 0.0 && time_ >= length_) {
      if (loop) {
        // Keeps the overshoot: 4.1 s into a 4 s clip becomes 0.1, and a frame longer than the clip
        // still lands inside it.
        time_ = std::fmod(time_, length_);
      } else {
        // The position rests at the end until Play or Stop sets it to 0.
        time_ = length_;
        state_ = VideoState::Stopped;
        Changed();
      }
    }
  }
  // Headless, preparing takes one frame: never within the call that asked for it.
  if (state_ == VideoState::Preparing && !GetDevice().FindSystem<VideoBackend>() &&
      GetDevice().Clock().frameCount > prepareFrame_)
    FinishPrepare(0.0);
}

void VideoPlayer::OnDisabled() {
  if (state_ != VideoState::Stopped) Stop();
}

// Sent in any state, so a backend must accept a player it holds nothing for.
void VideoPlayer::OnDestroyed() { Release(); }

void VideoPlayer::Release() {
  if (auto* backend = GetDevice().FindSystem<VideoBackend>()) backend->Release(*this);
}

}  // namespace redline
