/*
 * Synthesises two sine waves block by block as 16-bit samples, feeds them to lame and gathers the
 * encoded bytes in a string. Each failure after lame_init closes the encoder before throwing.
 */
#include "tones/ToneMpeg.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <lame/lame.h>

namespace redline::testing {

std::string ToneMpeg(const Tone& tone) {
  lame_global_flags* lame = lame_init();
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_num_channels(lame, 2);
  lame_set_in_samplerate(lame, tone.sampleRate);
  lame_set_out_samplerate(lame, tone.sampleRate);
  lame_set_brate(lame, tone.kbps);
  lame_set_mode(lame, STEREO);  // not joint: each channel keeps its own tone
  lame_set_quality(lame, 7);    // fast; the tones are simple
  // With the tag on, lame would put an extra info frame ahead of the audio.
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    throw std::runtime_error("lame_init_params failed");
  }
  // The fraction is cut off. One second at 44100 Hz gives 44100 frames: ten full blocks and a last
  // one of 3140.
  const auto frames = static_cast<int>(tone.seconds * static_cast<float>(tone.sampleRate));
  constexpr int kBlock = 4096;
  std::vector<short> left(kBlock), right(kBlock);
  // Lame's documented worst case for one call, 1.25 * samples + 7200, here 12320 bytes.
  std::vector<unsigned char> out(static_cast<std::size_t>(1.25 * kBlock + 7200));
  std::string file;
  const double w = 2.0 * std::numbers::pi / tone.sampleRate;
  for (int start = 0; start < frames; start += kBlock) {
    const int n = std::min(kBlock, frames - start);
    for (int i = 0; i < n; ++i) {
      // Counted from the start of the tone, not the block, so the phase runs on unbroken across
      // block edges.
      const double t = start + i;
      left[static_cast<std::size_t>(i)] = static_cast<short>(std::lround(32767.0 * tone.amplitude * std::sin(w * tone.leftHz * t)));
      right[static_cast<std::size_t>(i)] = static_cast<short>(std::lround(32767.0 * tone.amplitude * std::sin(w * tone.rightHz * t)));
    }
    const int got = lame_encode_buffer(lame, left.data(), right.data(), n, out.data(), static_cast<int>(out.size()));
    if (got < 0) {
      lame_close(lame);
      throw std::runtime_error("lame_encode_buffer failed");
    }
    // Zero bytes is normal here, as lame holds samples back until it can complete a frame.
    file.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(got));
  }
  // Drains the samples still held in the encoder; without it the end of the tone would be lost.
  const int tail = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
  if (tail > 0) file.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(tail));
  lame_close(lame);
  return file;
}

}  // namespace redline::testing
