#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClip.h"

namespace redline::testing {

// A clip of silence of the given length at 100 frames a second: easy playhead arithmetic.
inline std::shared_ptr<AudioClip> SilentClip(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name, 1, 100, std::vector<float>(static_cast<std::size_t>(seconds * 100.0f)));
}

inline void PutU16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& s, std::uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

// A RIFF/WAVE file with the given format tag, channels, rate, bits and raw sample bytes.
inline std::string WavFile(unsigned format, unsigned channels, std::uint32_t rate, unsigned bits, const std::string& data) {
  std::string fmt;
  PutU16(fmt, format);
  PutU16(fmt, channels);
  PutU32(fmt, rate);
  PutU32(fmt, rate * channels * bits / 8);
  PutU16(fmt, channels * bits / 8);
  PutU16(fmt, bits);
  std::string body = "WAVE";
  body += "fmt ";
  PutU32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  body += "LIST";  // an unknown chunk of odd size, padded, to be skipped
  PutU32(body, 3);
  body += std::string("abc\0", 4);
  body += "data";
  PutU32(body, static_cast<std::uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  PutU32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

// `frames` silent MPEG-1 Layer III mono frames at 44.1 kHz, 128 kbit/s (1152 samples each).
inline std::string SilentMpeg(int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xC0);
    out += frame;
  }
  return out;
}

}  // namespace redline::testing
