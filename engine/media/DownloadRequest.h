#pragma once

#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioDecoder.h"
#include "core/Task.h"
#include "media/AudioDecodeWorker.h"
#include "media/HttpTransport.h"
#include "render/Texture.h"

namespace redline {

class DownloadSystem;

enum class DownloadKind { Bytes, Texture, AudioClip };

namespace detail {
// Shared by a request and the download system while it is in flight.
struct DownloadState {
  std::string url;
  DownloadKind kind = DownloadKind::Bytes;
  AudioFormat audioFormat = AudioFormat::Unknown;
  DownloadLimits limits;
  std::uint64_t id = 0;
  DownloadSystem* system = nullptr;  // while in flight
  bool sent = false;
  bool done = false;
  bool succeeded = false;
  long status = 0;
  std::string body;
  std::string error;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<AudioDecodeWorker::Job> decoding;  // a sound being decoded
  std::unique_ptr<TaskCompletionSource<void>> completion;
  Task<void> task;

  void Finish(bool ok, std::string errorText);
};
}  // namespace detail

// One HTTP GET of bytes, a picture or a sound, awaited by a routine:
//   DownloadRequest r = DownloadRequest::ForAudioClip(url, AudioFormat::Mpeg);
//   co_await r.Send();
//   if (r.Succeeded()) source->clip = r.Clip(); else Log::Error(r.Error());
// Success is a 2xx status and, for pictures and sounds, a successful decode. The task never
// fails: the outcome is read from the request. Completion arrives on the main thread at the
// task step of a later frame. Dropping the request (or Dispose) aborts it if in flight.
// Sounds decode off the main thread: an MPEG track completes as soon as its first part is
// decoded, and its clip goes on filling while it plays. Each kind starts with a size cap that
// fits it (kMaxBytes, kMaxTextureBytes, kMaxAudioBytes); a caller states its own in Limits.
class DownloadRequest {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxTextureBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxAudioBytes = std::size_t{48} << 20;  // 20 minutes at 320 kbit/s

  static DownloadRequest ForBytes(std::string url);
  static DownloadRequest ForTexture(std::string url);
  static DownloadRequest ForAudioClip(std::string url, AudioFormat format = AudioFormat::Unknown);

  DownloadRequest(DownloadRequest&&) noexcept = default;
  DownloadRequest& operator=(DownloadRequest&& other) noexcept;
  DownloadRequest(const DownloadRequest&) = delete;
  DownloadRequest& operator=(const DownloadRequest&) = delete;
  ~DownloadRequest();

  // Change before Send.
  DownloadLimits& Limits() { return state_->limits; }

  // Starts on the current device's download system; sending again returns the same task.
  // A relative URL is resolved against the device's MediaAddress first (Url() then gives the
  // full one). A URL that is not http or https, or a device without downloads, ends at once as
  // failed.
  Task<void> Send();

  const std::string& Url() const { return state_->url; }
  bool IsDone() const { return state_->done; }
  bool Succeeded() const { return state_->succeeded; }
  // Why it failed: the transport's text, "HTTP error 404", a decode failure, "Request aborted".
  const std::string& Error() const { return state_->error; }
  long Status() const { return state_->status; }
  // The bytes of a ForBytes download; pictures and sounds keep only what they decode to.
  const std::string& Body() const { return state_->body; }
  const std::shared_ptr<Texture>& DownloadedTexture() const { return state_->texture; }
  const std::shared_ptr<AudioClip>& Clip() const { return state_->clip; }

  // Aborts a transfer in flight (it ends failed with "Request aborted") and lets go of the
  // body. Safe to call more than once.
  void Dispose();

 private:
  explicit DownloadRequest(std::shared_ptr<detail::DownloadState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::DownloadState> state_;
};

}  // namespace redline
