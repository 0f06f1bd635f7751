#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/PcmStream.h"

namespace redline {

// Decodes an MPEG audio file (libmpg123) a bounded step at a time into a PcmStream, so that a
// caller can play the clip while the rest decodes, on another thread. Damage after the first
// frames ends the sound there, as players do; a sound longer than AudioDecoder::kMaxSamples
// is cut there.
class MpegStreamDecoder {
 public:
  // Throws AudioDecodeError when the decoder cannot start.
  MpegStreamDecoder(std::shared_ptr<const std::string> bytes, std::string name);
  ~MpegStreamDecoder();
  MpegStreamDecoder(const MpegStreamDecoder&) = delete;
  MpegStreamDecoder& operator=(const MpegStreamDecoder&) = delete;

  // Decodes about `frames` more sample frames; false once the whole file is decoded and the
  // stream finished. Throws AudioDecodeError for data that holds no MPEG audio.
  bool Step(std::size_t frames);
  // The clip that plays the stream, once its format is known (after the first Step that
  // decoded something), handed over once: null before and after. The decoder keeps none, so
  // the clip lives as long as its players do, and the stream is abandoned when it goes.
  std::shared_ptr<AudioClip> TakeClip() { return std::move(clip_); }
  const std::shared_ptr<PcmStream>& Stream() const { return stream_; }

 private:
  [[noreturn]] void Fail(const std::string& why) const;
  void Feed();

  std::shared_ptr<const std::string> bytes_;
  std::string name_;
  void* handle_ = nullptr;  // mpg123_handle
  std::size_t fed_ = 0;
  std::shared_ptr<PcmStream> stream_;
  std::shared_ptr<AudioClip> clip_;  // until taken
  std::vector<unsigned char> buffer_;
  std::size_t carry_ = 0;  // bytes of a partial frame at the start of buffer_
  int channels_ = 0;
  long rate_ = 0;
};

}  // namespace redline
