#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audio/AudioClip.h"
#include "core/Errors.h"

namespace redline {

enum class AudioFormat { Unknown, Wav, OggVorbis, Mpeg };

// Data that is not a sound we can decode.
class AudioDecodeError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Turns encoded sound files into clips: WAV (8/16/24/32-bit PCM and 32-bit float), Ogg Vorbis
// (stb_vorbis) and MPEG audio (libmpg123, to 16-bit samples: half the memory of floats).
// Throws AudioDecodeError.
struct AudioDecoder {
  // The format told by the first bytes (RIFF/WAVE, OggS, an ID3 tag or an MPEG frame sync).
  static AudioFormat Sniff(std::string_view bytes);
  // By content; `name` becomes the clip's name.
  static std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name);
  // As the given format, whatever the content says.
  static std::shared_ptr<AudioClip> Decode(std::string_view bytes, AudioFormat format, const std::string& name);

  static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& name);
  static std::shared_ptr<AudioClip> DecodeOggVorbis(std::string_view bytes, const std::string& name);
  static std::shared_ptr<AudioClip> DecodeMpeg(std::string_view bytes, const std::string& name);

  // Longest sound we decode, so a hostile file cannot make us allocate without bound.
  static constexpr std::size_t kMaxSamples = std::size_t{48000} * 2 * 60 * 30;  // 30 min stereo
};

}  // namespace redline
