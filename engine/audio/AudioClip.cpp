/*
 * Answers a clip's size and length from whichever store it has, floats or stream, and turns an
 * asset path in scene data into a shared clip. Loading tries the current device's cache first,
 * decodes only on a miss and then stores the result there. The cache holds a strong reference, so
 * a clip stays after its sources let go.
 */
#include "audio/AudioClip.h"

#include <map>

#include "audio/AudioDecoder.h"
#include "core/AssetRefs.h"
#include "core/Device.h"

namespace redline {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

// The stream must not be null. Its channel count is read before the pointer is moved away, because
// channels_ is declared ahead of stream_.
AudioClip::AudioClip(std::string name, int sampleRate, std::shared_ptr<PcmStream> stream)
    : name_(std::move(name)), channels_(stream->Channels()), sampleRate_(sampleRate), stream_(std::move(stream)) {}

AudioClip::~AudioClip() {
  if (stream_) stream_->Abandon();
}

std::size_t AudioClip::Frames() const {
  if (stream_) return stream_->Frames();
  // Six stereo floats are 3 frames; zero channels give 0 instead of a division by zero.
  return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
}

std::size_t AudioClip::MemoryBytes() const { return stream_ ? stream_->MemoryBytes() : samples_.size() * sizeof(float); }

float AudioClip::Length() const {
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(Frames()) / sampleRate_) : 0.0f;
}

namespace {
// Clips decoded from a device's assets, so every source naming one file shares its samples.
struct AudioClipCache {
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
};
}  // namespace

void ReadJsonValue(const nlohmann::json& value, std::shared_ptr<AudioClip>& out, LoadContext& ctx) {
  out.reset();
  if (value.is_null()) return;
  AssetPath path;
  ReadJsonValue(value, path, ctx);
  Device* device = Device::CurrentOrNull();
  if (device) {
    auto& cache = device->Slot<AudioClipCache>().clips;
    if (auto it = cache.find(path.path); it != cache.end()) {
      out = it->second;
      return;
    }
  }
  const auto bytes = ctx.Assets().ReadText(path.path);
  if (!bytes) ctx.Fail("no sound file " + path.path);
  try {
    out = AudioDecoder::Decode(*bytes, path.path);
  } catch (const AudioDecodeError& e) {
    ctx.Fail(e.what());
  }
  if (device) device->Slot<AudioClipCache>().clips[path.path] = out;
}

}  // namespace redline
