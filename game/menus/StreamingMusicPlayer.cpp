/*
 * Turns button presses into a track index and each request into a routine that downloads the clip
 * and plays it on one shared source. Next and previous move currentTrack; LoadAndPlay clears the
 * source before it waits and fills it only after a successful download. UpdateUI then writes both
 * labels from currentTrack and isPlaying.
 */
#include "menus/StreamingMusicPlayer.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "media/DownloadRequest.h"

namespace redline {

void StreamingMusicPlayer::OnFirstFrame() {
  // The source has to exist before LoadCurrentTrack, whose routine begins by stopping it.
  audioSource = Ref<AudioSource>::FromRaw(&Object().AddComponent<AudioSource>());
  nextButton->onClick.AddListener(*this, [this] { PlayNextTrack(); });
  prevButton->onClick.AddListener(*this, [this] { PlayPreviousTrack(); });
  playPauseButton->onClick.AddListener(*this, [this] { TogglePlayPause(); });
  LoadCurrentTrack();
}

void StreamingMusicPlayer::PlayNextTrack() {
  const int count = static_cast<int>(musicUrls.size());
  if (count == 0) return;
  currentTrack = (currentTrack + 1) % count;
  LoadCurrentTrack();
}

void StreamingMusicPlayer::PlayPreviousTrack() {
  const int count = static_cast<int>(musicUrls.size());
  if (count == 0) return;
  // Adding count before the remainder keeps the index from going negative: at track 0 of 4, (0 + 4
  // - 1) % 4 gives 3, the last track.
  currentTrack = (currentTrack + count - 1) % count;
  LoadCurrentTrack();
}

void StreamingMusicPlayer::TogglePlayPause() {
  AudioSource& source = *audioSource;
  if (source.IsPlaying()) {
    source.Pause();
    isPlaying = false;
  } else {
    source.Play();
    isPlaying = true;
  }
  UpdateUI();
}

bool StreamingMusicPlayer::LoadCurrentTrack() {
  if (musicUrls.empty()) {
    // Nothing to index into: say so instead of failing on every press.
    GetDevice().Logs().Error("Error loading audio: the playlist of " + Object().Name() + " is empty");
    return false;
  }
  StartRoutine(LoadAndPlay(musicUrls[static_cast<std::size_t>(currentTrack)]));
  return true;
}

// The address is taken by value, so the routine keeps its own copy across the wait.
Routine StreamingMusicPlayer::LoadAndPlay(std::string url) {
  isPlaying = false;
  audioSource->Stop();
  audioSource->clip = nullptr;
  trackNameText->SetText("Loading...");
  DownloadRequest request = DownloadRequest::ForAudioClip(std::move(url), AudioFormat::Mpeg);
  request.Limits().maxBytes = kMaxTrackBytes;
  request.Limits().stallSeconds = kStallSeconds;
  co_await request.Send();
  if (request.Succeeded()) {
    AudioSource& source = *audioSource;
    source.clip = request.Clip();
    source.Play();
    isPlaying = true;
    UpdateUI();
  } else {
    GetDevice().Logs().Error("Error loading audio: " + request.Error());
    trackNameText->SetText("Error loading track");
  }
  request.Dispose();
}

void StreamingMusicPlayer::UpdateUI() {
  const auto track = static_cast<std::size_t>(currentTrack);
  // The fallback counts from 1: index 2 without a name reads "Track 3".
  trackNameText->SetText(track < trackNames.size() ? trackNames[track] : "Track " + std::to_string(currentTrack + 1));
  playPauseButtonText->SetText(isPlaying ? "Pause" : "Play");
}

}  // namespace redline
