/*
 * Keeps a playback cursor for each voice between two callers: Submit replaces the set of voices
 * and reconciles cursors with the game's playheads, and Mix advances the cursors while resampling
 * each clip to the output rate by linear interpolation. Heard prepares the list for Submit from
 * the mixer's audible voices.
 */
#include "render/gl/VoiceMix.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioMixer.h"

namespace redline {

std::vector<VoiceMix::Voice> VoiceMix::Heard(AudioMixer& mixer) {
  const double now = mixer.Now();
  std::vector<Voice> voices;
  for (const auto& v : mixer.Voices()) {
    if (!v->AudibleAt(now)) continue;
    voices.push_back({v.get(), v->clip, mixer.HeardVolume(*v), v->pitch, v->loop, v->PlayheadAt(now)});
  }
  return voices;
}

void VoiceMix::Submit(std::vector<Voice> voices) {
  std::map<const void*, Playing> next;
  for (Voice& v : voices) {
    // Keeps empty clips out, so the wrap in Mix does not divide by a zero length.
    if (!v.clip || v.clip->Frames() == 0) continue;
    double cursor = v.playhead;
    if (auto it = voices_.find(v.id); it != voices_.end() && it->second.voice.clip == v.clip) {
      const double length = v.clip->Length();
      double drift = std::abs(it->second.cursor - v.playhead);
      // In a 4 second loop, a cursor at 3.98 and a playhead at 0.02 differ by 3.96 directly but
      // only 0.04 across the wrap, so the cursor is kept.
      if (v.loop && length > 0.0) drift = std::min(drift, length - drift);  // across the wrap
      if (drift <= kResyncSeconds) cursor = it->second.cursor;
    }
    const void* id = v.id;
    next[id] = Playing{std::move(v), cursor};
  }
  voices_ = std::move(next);
}

void VoiceMix::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_), 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Playing& p = it->second;
    const AudioClip& clip = *p.voice.clip;
    const bool complete = clip.IsComplete();  // read before the frames: no frame after it is missed
    const std::size_t available = clip.Frames();
    const int inChannels = clip.Channels();
    const auto clipFrames = static_cast<double>(available);
    const double rate = clip.SampleRate();
    const double step = std::max(0.0f, p.voice.pitch) / sampleRate_;  // clip seconds per output frame
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      double pos = p.cursor * rate;
      // Interpolation needs the following frame too, hence the + 1.
      if (pos + 1.0 >= clipFrames && !complete) break;  // wait for the decoder, keeping the cursor
      if (pos >= clipFrames) {
        if (!p.voice.loop) {
          ended = true;
          break;
        }
        // Reached only once the clip is complete, so the wrap uses its full length.
        p.cursor = std::fmod(p.cursor, clipFrames / rate);
        pos = p.cursor * rate;
      }
      const auto i0 = static_cast<std::size_t>(pos);
      // The last frame blends into the first when looping, otherwise into itself.
      const std::size_t i1 = i0 + 1 < available ? i0 + 1 : (p.voice.loop ? 0 : i0);
      const float t = static_cast<float>(pos - static_cast<double>(i0));
      for (int c = 0; c < channels_; ++c) {
        const int from = std::min(c, inChannels - 1);  // mono feeds every channel
        const float a = clip.Sample(i0, from);
        const float b = clip.Sample(i1, from);
        out[f * channels_ + c] += (a + (b - a) * t) * p.voice.gain;
      }
      p.cursor += step;
    }
    it = ended ? voices_.erase(it) : std::next(it);
  }
  // Clamped only after all voices are summed, so loud ones can still cancel out.
  for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace redline
