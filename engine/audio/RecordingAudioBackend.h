#pragma once

#include <deque>
#include <string_view>

#include "audio/AudioBackend.h"

namespace redline {

// The headless backend: plays nothing and keeps the latest events, so tests can read what the
// game played. Bounded, so a long headless run does not grow without end.
class RecordingAudioBackend : public AudioBackend {
 public:
  static constexpr std::size_t kMaxEvents = 4096;

  void OnEvent(const AudioMixer& mixer, const AudioEvent& event) override;

  const std::deque<AudioEvent>& Events() const { return events_; }
  int Count(AudioEvent::Kind kind) const;
  int Count(AudioEvent::Kind kind, std::string_view clip) const;
  void Clear() { events_.clear(); }

 private:
  std::deque<AudioEvent> events_;
};

}  // namespace redline
