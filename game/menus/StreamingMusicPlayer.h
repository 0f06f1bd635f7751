#pragma once

#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {

// A radio of streamed tracks: each track is downloaded as an MPEG clip when asked for and then
// played on a source of its own object, once (no advance, no loop). The label shows
// "Loading..." meanwhile, then the track's name ("Track N" past the end of trackNames) or
// "Error loading track". Asking for a track lets go of the clip before, so play/pause while
// it loads (or after it failed) never replays the previous track under the new one's name. A download under way is not cancelled by asking for another track:
// whichever finishes last plays, while the label names the one last asked for.
class StreamingMusicPlayer : public Component {
  REDLINE_COMPONENT(StreamingMusicPlayer)
 public:
  static void Describe(TypeBuilder<StreamingMusicPlayer>& t) {
    t.Field("musicUrls", &StreamingMusicPlayer::musicUrls)
        .Field("trackNames", &StreamingMusicPlayer::trackNames)
        .Field("trackNameText", &StreamingMusicPlayer::trackNameText)
        .Field("nextButton", &StreamingMusicPlayer::nextButton)
        .Field("prevButton", &StreamingMusicPlayer::prevButton)
        .Field("playPauseButton", &StreamingMusicPlayer::playPauseButton)
        .Field("playPauseButtonText", &StreamingMusicPlayer::playPauseButtonText)
        .Method("PlayNextTrack", &StreamingMusicPlayer::PlayNextTrack)
        .Method("PlayPreviousTrack", &StreamingMusicPlayer::PlayPreviousTrack)
        .Method("TogglePlayPause", &StreamingMusicPlayer::TogglePlayPause);
  }

  // What a track may cost: a long track at a high bit rate fits, and a mobile link that pauses
  // for a while does not end it; a server that stops sending does.
  static constexpr std::size_t kMaxTrackBytes = std::size_t{48} << 20;
  static constexpr int kStallSeconds = 30;

  std::vector<std::string> musicUrls;   // the playlist, one address per track
  std::vector<std::string> trackNames;  // by track; may be shorter or empty
  Ref<Label> trackNameText;
  Ref<Button> nextButton;
  Ref<Button> prevButton;
  Ref<Button> playPauseButton;
  Ref<Label> playPauseButtonText;

  void PlayNextTrack();
  void PlayPreviousTrack();
  // Pauses a playing source, otherwise tells it to play (also while a track still loads).
  void TogglePlayPause();

  int CurrentTrack() const { return currentTrack; }
  bool IsPlaying() const { return isPlaying; }
  AudioSource* Source() const { return audioSource.Get(); }

  void OnFirstFrame() override;

 private:
  // Starts loading the track at currentTrack; false for an empty playlist.
  bool LoadCurrentTrack();
  Routine LoadAndPlay(std::string url);
  void UpdateUI();

  Ref<AudioSource> audioSource;
  int currentTrack = 0;
  bool isPlaying = false;
};

}  // namespace redline
