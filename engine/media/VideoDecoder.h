#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/Errors.h"
#include "media/DecodedVideo.h"

namespace redline {

// Bytes that are not a video we can decode, or one too large to hold.
class VideoDecodeError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Decodes a clip held in memory (any container and codec Debian's FFmpeg libraries read) into
// RGBA pictures, every frame, from its first video stream. Slow: run it off the main thread.
// The screens' clips are seconds long, so holding them whole costs little and seeking is free;
// a clip whose pictures would pass kMaxDecodedBytes is refused rather than streamed.
class VideoDecoder {
 public:
  static constexpr std::size_t kMaxDecodedBytes = std::size_t{128} << 20;
  static constexpr int kMaxSide = 1920;

  // Throws VideoDecodeError; a stop request ends it early with "Video decoding stopped".
  static DecodedVideo Decode(std::string_view bytes, const std::string& name, std::stop_token stop = {});
};

}  // namespace redline
