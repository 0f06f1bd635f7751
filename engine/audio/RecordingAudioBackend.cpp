/*
 * Appends each mixer event to a bounded queue and answers counts by scanning it, so counts cover
 * only the events still held.
 */
#include "audio/RecordingAudioBackend.h"

#include <algorithm>

namespace redline {

void RecordingAudioBackend::OnEvent(const AudioMixer&, const AudioEvent& event) {
  // The oldest event makes room first, so the size never exceeds kMaxEvents.
  if (events_.size() >= kMaxEvents) events_.pop_front();
  events_.push_back(event);
}

int RecordingAudioBackend::Count(AudioEvent::Kind kind) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) { return e.kind == kind; }));
}

int RecordingAudioBackend::Count(AudioEvent::Kind kind, std::string_view clip) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

}  // namespace redline
