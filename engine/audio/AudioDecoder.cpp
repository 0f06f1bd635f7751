/*
 * Turns the bytes of a sound file into an AudioClip, choosing the decoder by the leading bytes and
 * not by the file's name. WAV chunks are parsed here and converted to floats, Ogg Vorbis goes
 * through stb_vorbis, and MPEG audio is stepped to its end by MpegStreamDecoder. Failures found
 * here are thrown as AudioDecodeError with the sound's name in the message.
 */
#include "audio/AudioDecoder.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <stb_vorbis.h>

#include "audio/MpegStreamDecoder.h"

namespace redline {

namespace {

// Little-endian: the bytes 44 AC 00 00 give 44100. The caller makes sure four bytes remain. Each
// goes through unsigned char, since a signed 0x80 would widen to 0xFFFFFF80 and spoil the higher
// bits.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t ReadU16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw AudioDecodeError("Cannot decode sound " + name + ": " + why);
}

// The lower bound on channels also lets DecodeWav divide by the count afterwards.
void CheckChannelsAndRate(const std::string& name, long channels, long rate) {
  if (channels < 1 || channels > 8) Fail(name, "unsupported channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 384000) Fail(name, "unsupported sample rate " + std::to_string(rate));
}

}  // namespace

AudioFormat AudioDecoder::Sniff(std::string_view b) {
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") return AudioFormat::Wav;
  if (b.size() >= 4 && b.substr(0, 4) == "OggS") return AudioFormat::OggVorbis;
  if (b.size() >= 3 && b.substr(0, 3) == "ID3") return AudioFormat::Mpeg;
  // MPEG audio without a tag starts with a frame header, whose first 11 bits are all set: FF FB
  // passes because FB & E0 is E0.
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0)
    return AudioFormat::Mpeg;
  return AudioFormat::Unknown;
}

std::shared_ptr<AudioClip> AudioDecoder::Decode(std::string_view bytes, const std::string& name) {
  const AudioFormat f = Sniff(bytes);
  if (f == AudioFormat::Unknown) Fail(name, "not a WAV, Ogg Vorbis or MPEG audio file");
  return Decode(bytes, f, name);
}

std::shared_ptr<AudioClip> AudioDecoder::Decode(std::string_view bytes, AudioFormat format, const std::string& name) {
  switch (format) {
    case AudioFormat::Wav: return DecodeWav(bytes, name);
    case AudioFormat::OggVorbis: return DecodeOggVorbis(bytes, name);
    case AudioFormat::Mpeg: return DecodeMpeg(bytes, name);
    case AudioFormat::Unknown: break;
  }
  // An Unknown format falls back to sniffing. That overload throws if it still finds Unknown, so
  // the two cannot call each other endlessly.
  return Decode(bytes, name);
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeWav(std::string_view b, const std::string& name) {
  // The format may come from the caller, so it is checked again; passing also proves the 12 header
  // bytes that the chunk walk skips.
  if (Sniff(b) != AudioFormat::Wav) Fail(name, "not a RIFF/WAVE file");
  int format = 0, channels = 0, bits = 0;
  long rate = 0;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  // Chunks may come in any order, and unknown ids are stepped over. The condition keeps the 8-byte
  // chunk header inside the file, so body never passes its end.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = ReadU32(b, at + 4);
    const std::size_t body = at + 8;
    // A truncated last chunk is read as far as it goes, as players do.
    const std::size_t avail = std::min<std::size_t>(size, b.size() - body);
    if (id == "fmt ") {
      if (avail < 16) Fail(name, "short format chunk");
      format = ReadU16(b, body);
      channels = ReadU16(b, body + 2);
      rate = static_cast<long>(ReadU32(b, body + 4));
      bits = ReadU16(b, body + 14);
      if (format == 0xFFFE && avail >= 26) format = ReadU16(b, body + 24);  // extensible: sub-format
      haveFormat = true;
    } else if (id == "data") {
      // Only a view into the caller's bytes; conversion waits until the format is known and
      // checked.
      data = b.substr(body, avail);
      haveData = true;
    }
    // A 5-byte chunk at 12 has its body at 20, and the next chunk starts at 26.
    at = body + avail + (avail & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) Fail(name, "no format chunk");
  if (!haveData) Fail(name, "no data chunk");
  CheckChannelsAndRate(name, channels, rate);
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool ieee = format == 3 && bits == 32;
  if (!pcm && !ieee) Fail(name, "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
  const std::size_t width = static_cast<std::size_t>(bits / 8);
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, rounded down to 4.
  // The checks above keep both divisors above zero.
  const std::size_t count = data.size() / width / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  if (count > kMaxSamples) Fail(name, "too long");
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i * width;
    const auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + k])); };
    float v = 0.0f;
    if (ieee) {
      const std::uint32_t raw = u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
      // Copies the bit pattern; a cast would convert the integer's value instead. Float input is
      // not clamped.
      std::memcpy(&v, &raw, sizeof v);
    } else if (bits == 8) {
      v = (static_cast<float>(u(0)) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    } else if (bits == 16) {
      v = static_cast<float>(static_cast<std::int16_t>(u(0) | u(1) << 8)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes fill the top of the word so that the shift back down extends the sign: FF
      // FF FF becomes FFFFFF00, then -1.
      const std::int32_t s = static_cast<std::int32_t>((u(0) << 8 | u(1) << 16 | u(2) << 24)) >> 8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24)) /
                             2147483648.0);
    }
    samples[i] = v;
  }
  return std::make_shared<AudioClip>(name, channels, static_cast<int>(rate), std::move(samples));
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeOggVorbis(std::string_view b, const std::string& name) {
  // stb_vorbis takes the length as an int.
  if (b.size() > static_cast<std::size_t>(INT_MAX)) Fail(name, "too large");
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(b.size()),
                                         &error, nullptr);
  if (!v) Fail(name, "not an Ogg Vorbis stream (error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
  // The stream length is counted per channel, hence the multiplication. The handle is closed
  // before Fail, which throws and would otherwise leak it.
  if (info.channels < 1 || static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels) > kMaxSamples) {
    stb_vorbis_close(v);
    Fail(name, "unsupported channel count or too long");
  }
  try {
    CheckChannelsAndRate(name, info.channels, static_cast<long>(info.sample_rate));
  } catch (...) {
    stb_vorbis_close(v);
    throw;
  }
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
  std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    // The size passed is in floats, but the result is in frames per channel, so a stereo chunk of
    // 8192 floats returns at most 4096 and got is multiplied by the channels.
    const int got = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    // Unlike the declared length above, decoded audio that passes the limit does not fail:
    // decoding stops and the clip keeps what it has.
    if (samples.size() > kMaxSamples) break;
  }
  stb_vorbis_close(v);
  if (samples.empty()) Fail(name, "no audio in the Ogg Vorbis stream");
  return std::make_shared<AudioClip>(name, info.channels, static_cast<int>(info.sample_rate), std::move(samples));
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeMpeg(std::string_view b, const std::string& name) {
  // The decoder shares ownership of its input, so the view is copied into a string first. Every
  // step runs here before the clip is taken, so the caller waits for the whole decode.
  MpegStreamDecoder decoder(std::make_shared<const std::string>(b), name);
  while (decoder.Step(std::size_t{1} << 20)) {
  }
  return decoder.TakeClip();
}

}  // namespace redline
