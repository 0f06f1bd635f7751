/*
 * Takes each request from Begin to its outcome, keyed by an id that the transport echoes in its
 * results. Pump moves ended transfers out of inFlight_ and into Finish, which completes bytes and
 * textures directly and parks sounds in decoding_ until PollDecoding sees the worker's verdict. A
 * request is in at most one of the two maps, and its system pointer stays set while it is in
 * either, so Abort can reach it at both stages.
 */
#include "media/DownloadSystem.h"

#include "core/Device.h"
#include "media/CurlTransport.h"
#include "media/DownloadRequest.h"

namespace redline {

DownloadSystem::DownloadSystem(std::unique_ptr<HttpTransport> transport)
    : transport_(transport ? std::move(transport) : std::make_unique<CurlTransport>()) {}

DownloadSystem::~DownloadSystem() { AbortAll("Device shut down"); }

DownloadSystem* DownloadSystem::Of(Device& device) { return device.FindSystem<DownloadSystem>(); }

void DownloadSystem::Begin(const std::shared_ptr<detail::DownloadState>& state) {
  state->id = nextId_++;
  state->system = this;
  inFlight_[state->id] = state;
  transport_->Start(HttpTransfer{state->id, state->url, state->limits});
}

void DownloadSystem::Abort(detail::DownloadState& state) {
  if (inFlight_.erase(state.id) > 0) transport_->Cancel(state.id);
  if (decoding_.erase(state.id) > 0) state.decoding->Cancel();
  // The worker may still hold the job; it drops it at the job's next turn, when it sees the cancel
  // flag.
  state.decoding.reset();
  state.system = nullptr;
}

void DownloadSystem::Pump(Device&) {
  for (TransportResult& r : transport_->Poll()) {
    auto it = inFlight_.find(r.id);
    if (it == inFlight_.end()) continue;  // aborted meanwhile
    auto state = it->second;
    inFlight_.erase(it);
    Finish(state, r);
  }
  // Runs after the transfers, so a sound handed to the worker above is already looked at in this
  // pump.
  PollDecoding();
}

void DownloadSystem::PollDecoding() {
  for (auto it = decoding_.begin(); it != decoding_.end();) {
    detail::DownloadState& s = *it->second;
    const auto state = s.decoding->Current();
    if (state == AudioDecodeWorker::Job::State::Decoding) {
      ++it;
      continue;
    }
    // Keeps the state alive once its map entry is erased, because s is only a reference into it.
    const auto keep = it->second;
    it = decoding_.erase(it);
    if (state == AudioDecodeWorker::Job::State::Playable) {
      s.clip = s.decoding->TakeClip();
      // Lets go of the job, not of the decoding: the worker has its own pointer and goes on
      // filling an MPEG clip.
      s.decoding.reset();
      s.Finish(true, {});
    } else {
      // Copied out because the error text belongs to the job released on the next line.
      const std::string error = s.decoding->Error();
      s.decoding.reset();
      s.Finish(false, error);
    }
  }
}

void DownloadSystem::Finish(const std::shared_ptr<detail::DownloadState>& state, TransportResult& r) {
  detail::DownloadState& s = *state;
  s.status = r.status;
  if (!r.error.empty()) return s.Finish(false, r.error);
  // A 204 passes, while a 304 or 404 fails with its number in the text.
  if (r.status < 200 || r.status > 299) return s.Finish(false, "HTTP error " + std::to_string(r.status));
  if (s.kind == DownloadKind::AudioClip) {
    if (!decoder_) decoder_ = std::make_unique<AudioDecodeWorker>();
    s.decoding = decoder_->Start(std::make_shared<const std::string>(std::move(r.body)), s.audioFormat, s.url);
    decoding_[s.id] = state;  // still this system's to abort
    return;
  }
  try {
    if (s.kind == DownloadKind::Texture) s.texture = Texture::Decode(r.body, s.url);
    else s.body = std::move(r.body);
  } catch (const PlatformError& e) {
    return s.Finish(false, e.what());
  }
  s.Finish(true, {});
}

void DownloadSystem::Shutdown(Device&) { AbortAll("Device shut down"); }

void DownloadSystem::AbortAll(const char* why) {
  // Each map is moved out and emptied before its requests finish, so nothing that a completion
  // does to the map can upset the loop.
  auto all = std::move(inFlight_);
  inFlight_.clear();
  for (auto& [id, s] : all) {
    transport_->Cancel(id);
    s->Finish(false, why);
  }
  auto decoding = std::move(decoding_);
  decoding_.clear();
  for (auto& [id, s] : decoding) {
    s->decoding->Cancel();
    s->decoding.reset();
    s->Finish(false, why);
  }
}

}  // namespace redline
