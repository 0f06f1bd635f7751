/*
 * Drives one download from the caller's side, through a state object shared with the download
 * system. The factories fill in the kind and size limit, Send resolves and checks the URL and
 * passes the state to the system, and Finish records the outcome and completes the task. Failures
 * found in Send take the same route through Finish, so the caller always gets a task to await.
 * Dispose, also run by the destructor and by move assignment, takes the state back from the
 * system.
 */
#include "media/DownloadRequest.h"

#include <algorithm>
#include <cctype>

#include "core/Device.h"
#include "media/DownloadSystem.h"
#include "media/MediaAddress.h"

namespace redline {

namespace detail {
void DownloadState::Finish(bool ok, std::string errorText) {
  // The first outcome stands; a later call changes nothing and does not complete the task twice.
  if (done) return;
  done = true;
  succeeded = ok;
  error = std::move(errorText);
  system = nullptr;
  if (completion) completion->SetResult();
}
}  // namespace detail

namespace {
std::shared_ptr<detail::DownloadState> NewState(std::string url, DownloadKind kind, AudioFormat format, std::size_t maxBytes) {
  auto s = std::make_shared<detail::DownloadState>();
  s->url = std::move(url);
  s->kind = kind;
  s->audioFormat = format;
  s->limits.maxBytes = maxBytes;
  return s;
}

bool IsWebUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.starts_with("http://") || lower.starts_with("https://");
}
}  // namespace

DownloadRequest DownloadRequest::ForBytes(std::string url) {
  return DownloadRequest(NewState(std::move(url), DownloadKind::Bytes, {}, kMaxBytes));
}
DownloadRequest DownloadRequest::ForTexture(std::string url) {
  return DownloadRequest(NewState(std::move(url), DownloadKind::Texture, {}, kMaxTextureBytes));
}
DownloadRequest DownloadRequest::ForAudioClip(std::string url, AudioFormat format) {
  return DownloadRequest(NewState(std::move(url), DownloadKind::AudioClip, format, kMaxAudioBytes));
}

DownloadRequest& DownloadRequest::operator=(DownloadRequest&& other) noexcept {
  if (this != &other) {
    if (state_) Dispose();
    state_ = std::move(other.state_);
  }
  return *this;
}

DownloadRequest::~DownloadRequest() {
  // A request that was moved from has no state left to dispose of.
  if (state_) Dispose();
}

Task<void> DownloadRequest::Send() {
  auto& s = *state_;
  if (s.sent) return s.task;
  s.sent = true;
  s.completion = std::make_unique<TaskCompletionSource<void>>();
  s.task = s.completion->GetTask();
  Device* device = Device::CurrentOrNull();
  if (device) s.url = MediaAddress::Resolve(*device, s.url);
  // Tested after resolving, since a relative URL has no scheme before that.
  if (!IsWebUrl(s.url)) {
    s.Finish(false, "Unsupported URL (only http and https): " + s.url);
    return s.task;
  }
  DownloadSystem* system = device ? DownloadSystem::Of(*device) : nullptr;
  if (!system) {
    s.Finish(false, "Downloads are not available on this device");
    return s.task;
  }
  system->Begin(state_);
  return s.task;
}

void DownloadRequest::Dispose() {
  auto& s = *state_;
  // The system is set only while a transfer or sound decode is running; Abort takes the state out
  // of its maps before the request is finished below.
  if (s.system) s.system->Abort(s);
  if (s.sent && !s.done) s.Finish(false, "Request aborted");
  s.body.clear();
  s.body.shrink_to_fit();
}

}  // namespace redline
