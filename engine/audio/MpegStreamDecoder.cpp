/*
 * Pulls 16-bit samples out of libmpg123 and appends them to a PcmStream. Step drives everything:
 * it reads from the library, calls Feed when that runs out of input, and creates the stream and
 * its clip when the format is first reported. Bytes of an incomplete sample frame wait in buffer_
 * for the next read.
 */
#include "audio/MpegStreamDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <mpg123.h>

#include "audio/AudioDecoder.h"

namespace redline {

namespace {
constexpr std::size_t kFeedBytes = 64 * 1024;  // mpg123 copies what it is fed: a slice at a time
mpg123_handle* H(void* h) { return static_cast<mpg123_handle*>(h); }
}  // namespace

MpegStreamDecoder::MpegStreamDecoder(std::shared_ptr<const std::string> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)), buffer_(16384) {
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) Fail("MPEG decoder unavailable");
  handle_ = mh;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Signed 16-bit output is the one encoding every build of the library offers.
  mpg123_format_none(mh);
  // The library may pick only from the formats listed here: each rate it supports, mono or stereo,
  // 16-bit. Step relies on this when it counts two bytes per sample.
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK) Fail("MPEG decoder unavailable");
}

MpegStreamDecoder::~MpegStreamDecoder() {
  if (!handle_) return;
  mpg123_close(H(handle_));
  mpg123_delete(H(handle_));
}

void MpegStreamDecoder::Fail(const std::string& why) const { throw AudioDecodeError("Cannot decode sound " + name_ + ": " + why); }

void MpegStreamDecoder::Feed() {
  // The last slice is whatever remains: 150000 bytes go in as 65536, 65536 and 18928.
  const std::size_t n = std::min(kFeedBytes, bytes_->size() - fed_);
  if (mpg123_feed(H(handle_), reinterpret_cast<const unsigned char*>(bytes_->data()) + fed_, n) != MPG123_OK)
    Fail(mpg123_strerror(H(handle_)));
  fed_ += n;
}

bool MpegStreamDecoder::Step(std::size_t frames) {
  if (stream_ && stream_->IsComplete()) return false;
  std::size_t decoded = 0;
  // Returns false so that each ending of Step can return it directly; a file that gave no frames
  // throws instead.
  const auto finish = [&] {
    if (!stream_ || stream_->Frames() == 0) Fail("no MPEG audio frames");
    stream_->Finish();
    return false;
  };
  // Checked between reads, so a step can overshoot by up to a buffer, 4096 stereo frames.
  while (decoded < frames) {
    std::size_t got = 0;
    const int r = mpg123_read(H(handle_), buffer_.data() + carry_, buffer_.size() - carry_, &got);
    if (r == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(H(handle_), &rate_, &channels_, &encoding);
      if (stream_) return finish();  // a change of format mid-file: what came before plays
      if (channels_ < 1 || channels_ > 2 || rate_ < 1000 || rate_ > 384000) Fail("unsupported MPEG format");
      // The limit counts samples over all channels, so stereo gets half as many frames as mono.
      stream_ = std::make_shared<PcmStream>(channels_, AudioDecoder::kMaxSamples / static_cast<std::size_t>(channels_));
      clip_ = std::make_shared<AudioClip>(name_, static_cast<int>(rate_), stream_);
      continue;
    }
    // Handled before the result code, since a read can deliver samples together with NEED_MORE or
    // DONE.
    if (got > 0 && stream_) {
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
      const std::size_t have = carry_ + got, whole = have / frameBytes;
      std::vector<std::int16_t> samples(whole * static_cast<std::size_t>(channels_));  // aligned copy
      std::memcpy(samples.data(), buffer_.data(), whole * frameBytes);
      if (stream_->Append(samples.data(), whole) < whole) return finish();  // too long: cut here
      // In stereo, 4098 bytes make 1024 frames and carry 2 bytes over.
      carry_ = have - whole * frameBytes;
      std::memmove(buffer_.data(), buffer_.data() + whole * frameBytes, carry_);
      decoded += whole;
    }
    if (r == MPG123_OK) continue;
    if (r == MPG123_NEED_MORE) {
      if (fed_ == bytes_->size()) return finish();
      Feed();
      continue;
    }
    if (r == MPG123_DONE) return finish();
    if (!stream_ || stream_->Frames() == 0) Fail(mpg123_strerror(H(handle_)));
    return finish();  // damage after the first frames: the sound ends there
  }
  return true;
}

}  // namespace redline
