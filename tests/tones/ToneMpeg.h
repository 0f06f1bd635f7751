#pragma once

#include <string>

namespace redline::testing {

// A stereo sine tone of its own frequency on each channel, so a test can tell the channels apart.
struct Tone {
  float leftHz = 440.0f;
  float rightHz = 1000.0f;
  float amplitude = 0.5f;
  float seconds = 1.0f;
  int sampleRate = 44100;
  int kbps = 128;
};

// The tone as an MPEG-1 Layer III file (CBR, no tags), encoded with lame.
std::string ToneMpeg(const Tone& tone);

}  // namespace redline::testing
