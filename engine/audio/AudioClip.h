#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace redline {

class LoadContext;

// Decoded sound: interleaved 32-bit float samples in [-1, 1] at a sample rate. Immutable once
// made and shared by every source that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  const std::vector<float>& Samples() const { return samples_; }
  // Sample frames (one sample per channel each).
  std::size_t Frames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Seconds.
  float Length() const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<float> samples_;
};

// A clip named in scene data by its asset path ("sounds/Hit.wav"), decoded by content; null
// for none. A file that does not decode fails the load.
void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<AudioClip>& out, LoadContext& ctx);

}  // namespace redline
