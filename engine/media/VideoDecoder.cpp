/*
 * Turns a clip in memory into a list of timed RGBA textures through one pass of FFmpeg. Packets of
 * the chosen stream go to the codec, and each picture that comes out is scaled, flipped and stored
 * at once. Every failure leaves as a VideoDecodeError, and the session's destructor then frees
 * whatever had been opened. The byte view is not copied, so the caller must keep the bytes alive
 * until decoding returns.
 */
#include "media/VideoDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace redline {

namespace {

constexpr int kIoBufferSize = 64 * 1024;

// The clip's bytes as FFmpeg's input: it reads and seeks through these callbacks.
struct MemoryInput {
  std::string_view bytes;
  std::int64_t position = 0;

  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& in = *static_cast<MemoryInput*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(in.bytes.size()) - in.position;
    // FFmpeg expects the end of input as this code, not as a count of 0.
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, in.bytes.data() + in.position, static_cast<std::size_t>(n));
    in.position += n;
    return n;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& in = *static_cast<MemoryInput*>(opaque);
    const auto size = static_cast<std::int64_t>(in.bytes.size());
    // This asks for the total length only, so the position must stay where it is.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = offset;
    // AVSEEK_FORCE may be combined with the origin and is masked off before comparing.
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: break;
      case SEEK_CUR: to += in.position; break;
      case SEEK_END: to += size; break;
      default: return AVERROR(EINVAL);
    }
    // A seek to exactly the size is allowed; the next Read then reports the end.
    if (to < 0 || to > size) return AVERROR(EINVAL);
    in.position = to;
    return to;
  }
};

std::string AvText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Owns what one decode opens; FFmpeg's free functions take the address of each pointer.
struct Session {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();

  // The format context goes before the I/O context it reads through. The buffer is freed through
  // io->buffer because FFmpeg may have replaced the one first allocated, and avio_context_free
  // does not free it.
  ~Session() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scale);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

// Good for a single Run, which moves the collected frames out at the end.
class Decoding {
 public:
  Decoding(std::string_view bytes, const std::string& name, std::stop_token stop)
      : input_{bytes}, name_(name), stop_(std::move(stop)) {}

  DecodedVideo Run() {
    Open();
    while (av_read_frame(s_.format, s_.packet) >= 0) {
      // Read before av_packet_unref, which resets the packet's fields, stream index included.
      const bool ours = s_.packet->stream_index == stream_;
      if (ours) Check(avcodec_send_packet(s_.codec, s_.packet), "cannot decode");
      av_packet_unref(s_.packet);
      // Taking out all ready pictures after each packet leaves the codec room for the next one.
      if (ours) Receive();
    }
    Check(avcodec_send_packet(s_.codec, nullptr), "cannot decode");  // drain what the codec holds
    Receive();
    if (frames_.empty()) Fail("no frames");
    double length = 0.0;
    const AVStream* st = s_.format->streams[stream_];
    if (st->duration > 0) length = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (s_.format->duration > 0) length = static_cast<double>(s_.format->duration) / AV_TIME_BASE;
    // The last frame stands for one frame time, so a loop shows it as long as the others.
    const double step = frames_.size() > 1 ? (frames_.back().time - frames_.front().time) / (frames_.size() - 1) : 0.0;
    // With 25 frames from 0 to 0.96 s the step is 0.04, so the end is 1.00 even if the file claims
    // 0.98. A single frame adds no step.
    const double end = std::max(length, frames_.back().time + step);
    return DecodedVideo(std::move(frames_), end);
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { throw VideoDecodeError("Cannot decode video " + name_ + ": " + why); }
  void Check(int code, const char* what) const {
    // EAGAIN and end of file are negative too, but are ordinary answers while sending and
    // receiving.
    if (code < 0 && code != AVERROR_EOF && code != AVERROR(EAGAIN)) Fail(std::string(what) + " (" + AvText(code) + ")");
  }

  void Open() {
    if (!s_.packet || !s_.frame) Fail("out of memory");
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    s_.io = avio_alloc_context(buffer, kIoBufferSize, 0, &input_, &MemoryInput::Read, nullptr, &MemoryInput::Seek);
    if (!s_.io) {
      // The I/O context owns the buffer only once it exists, so here it must be freed by hand.
      av_free(buffer);
      Fail("out of memory");
    }
    s_.format = avformat_alloc_context();
    if (!s_.format) Fail("out of memory");
    // Set before opening, so that FFmpeg reads through the callbacks and needs no file name. The
    // flag below keeps the format context from closing this I/O, which Session frees.
    s_.format->pb = s_.io;
    s_.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int e = avformat_open_input(&s_.format, nullptr, nullptr, nullptr); e < 0) {
      s_.format = nullptr;  // freed by the failed open
      Fail("not a video (" + AvText(e) + ")");
    }
    Check(avformat_find_stream_info(s_.format, nullptr), "unreadable stream");
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(s_.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) Fail("no video stream this build can decode");
    const AVStream* st = s_.format->streams[stream_];
    s_.codec = avcodec_alloc_context3(decoder);
    if (!s_.codec) Fail("out of memory");
    Check(avcodec_parameters_to_context(s_.codec, st->codecpar), "bad codec parameters");
    s_.codec->thread_count = 1;  // one worker thread is all a screen gets
    if (int e = avcodec_open2(s_.codec, decoder, nullptr); e < 0) Fail("cannot open the codec (" + AvText(e) + ")");
    width_ = s_.codec->width;
    height_ = s_.codec->height;
    if (width_ <= 0 || height_ <= 0 || width_ > VideoDecoder::kMaxSide || height_ > VideoDecoder::kMaxSide)
      Fail("unsupported size " + std::to_string(width_) + "x" + std::to_string(height_));
    timeBase_ = av_q2d(st->time_base);
    // Some streams do not begin at timestamp 0; Keep subtracts this so the clip does.
    start_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  }

  void Receive() {
    for (;;) {
      // Checked before each picture, so a stop takes effect between pictures, not inside one.
      if (stop_.stop_requested()) throw VideoDecodeError("Video decoding stopped");
      const int e = avcodec_receive_frame(s_.codec, s_.frame);
      // EAGAIN means the codec wants another packet; end of file means the drain is complete.
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
      Check(e, "cannot decode");
      Keep();
      av_frame_unref(s_.frame);
    }
  }

  // Converts the decoded frame to RGBA rows from the bottom up, as a Texture holds them.
  void Keep() {
    if (s_.frame->width != width_ || s_.frame->height != height_) Fail("the picture size changes mid-clip");
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    // Counted before the pixels are allocated, so an oversized clip fails without taking that
    // memory. At 640x360 a picture is 921,600 bytes, so 145 fit in 128 MiB.
    held_ += bytes;
    if (held_ > VideoDecoder::kMaxDecodedBytes) Fail("too long to hold decoded");
    // Gives back the same context while the parameters match and replaces it when the pixel format
    // changes.
    s_.scale = sws_getCachedContext(s_.scale, width_, height_, static_cast<AVPixelFormat>(s_.frame->format), width_,
                                    height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s_.scale) Fail("unsupported pixel format");
    std::vector<std::uint8_t> rgba(bytes);
    const int stride = width_ * 4;
    // Writing the last row first with a negative stride turns the picture bottom-up.
    std::uint8_t* rows[4] = {rgba.data() + static_cast<std::size_t>(height_ - 1) * stride, nullptr, nullptr, nullptr};
    // For a 2x3 picture the stride is 8: rows start at byte 16, then 8, then 0.
    const int strides[4] = {-stride, 0, 0, 0};
    sws_scale(s_.scale, s_.frame->data, s_.frame->linesize, 0, height_, rows, strides);
    const std::int64_t pts = s_.frame->best_effort_timestamp != AV_NOPTS_VALUE ? s_.frame->best_effort_timestamp : start_;
    // With a time base of 1/90000, start 9000 and timestamp 12600 give 0.04 s. Pictures stamped
    // before the start are clamped to 0.
    const double time = std::max(0.0, static_cast<double>(pts - start_) * timeBase_);
    frames_.push_back({time, std::make_shared<Texture>(name_, width_, height_, std::move(rgba))});
  }

  MemoryInput input_;
  std::string name_;
  std::stop_token stop_;
  // Declared after input_, so it is destroyed first, while the input its callbacks point to still
  // exists.
  Session s_;
  int stream_ = -1;
  int width_ = 0;
  int height_ = 0;
  double timeBase_ = 0.0;
  std::int64_t start_ = 0;
  std::size_t held_ = 0;
  std::vector<DecodedVideo::Frame> frames_;
};

}  // namespace

DecodedVideo VideoDecoder::Decode(std::string_view bytes, const std::string& name, std::stop_token stop) {
  if (bytes.empty()) throw VideoDecodeError("Cannot decode video " + name + ": no bytes");
  return Decoding(bytes, name, std::move(stop)).Run();
}

}  // namespace redline
