#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "audio/PcmStream.h"

namespace redline {

class LoadContext;

// Decoded sound at a sample rate, shared by every source that plays it: either interleaved
// 32-bit floats in [-1, 1], whole and immutable once made, or a 16-bit PcmStream that a
// decoder may still be filling (a streamed track plays while the rest decodes). Frames and
// Length count what is decoded so far; a clip that is not complete yet has not ended.
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, std::shared_ptr<PcmStream> stream);
  // A streamed clip's stream is abandoned with it, so its decoder stops.
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // The float samples of a clip made from them; empty for a streamed one (read Sample).
  const std::vector<float>& Samples() const { return samples_; }
  // Sample frames decoded so far (one sample per channel each).
  std::size_t Frames() const;
  // One sample of a frame below Frames().
  float Sample(std::size_t frame, int channel) const {
    return stream_ ? stream_->Sample(frame, channel) : samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }
  // False while a decoder is still adding frames.
  bool IsComplete() const { return !stream_ || stream_->IsComplete(); }
  // Seconds decoded so far.
  float Length() const;
  // What its samples hold in memory.
  std::size_t MemoryBytes() const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<float> samples_;
  std::shared_ptr<PcmStream> stream_;
};

// A clip named in scene data by its asset path ("sounds/Hit.wav"), decoded by content; null
// for none. A file that does not decode fails the load.
void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<AudioClip>& out, LoadContext& ctx);

}  // namespace redline
