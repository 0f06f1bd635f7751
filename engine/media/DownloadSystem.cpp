/*
 * Links requests to a transport by id. Begin files the shared state and starts the transfer, Pump
 * matches polled results back to states, and Finish checks and decodes them before settling the
 * request. An id leaves inFlight_ before its request is settled, whether by result, abort or
 * shutdown, so each is handled once.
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
  // Ids count up from 1 and are not reused, so a late result cannot match a newer request. The
  // state is filed before Start, ready for whatever the transport reports.
  state->id = nextId_++;
  state->system = this;
  inFlight_[state->id] = state;
  transport_->Start(HttpTransfer{state->id, state->url, state->limits});
}

void DownloadSystem::Abort(detail::DownloadState& state) {
  if (inFlight_.erase(state.id) > 0) transport_->Cancel(state.id);
  state.system = nullptr;
}

void DownloadSystem::Pump(Device&) {
  for (const TransportResult& r : transport_->Poll()) {
    auto it = inFlight_.find(r.id);
    if (it == inFlight_.end()) continue;  // aborted meanwhile
    // Holds its own reference, because erasing the map entry may otherwise free the state before
    // Finish uses it.
    auto state = it->second;
    inFlight_.erase(it);
    Finish(*state, r);
  }
}

void DownloadSystem::Finish(detail::DownloadState& s, const TransportResult& r) {
  s.status = r.status;
  if (!r.error.empty()) return s.Finish(false, r.error);
  // Redirect and error statuses that arrive as the final response fail here: 204 passes, 304 and
  // 404 do not, and their body is not kept.
  if (r.status < 200 || r.status > 299) return s.Finish(false, "HTTP error " + std::to_string(r.status));
  s.body = r.body;
  try {
    if (s.kind == DownloadKind::Texture) s.texture = Texture::Decode(s.body, s.url);
    if (s.kind == DownloadKind::AudioClip) s.clip = AudioDecoder::Decode(s.body, s.audioFormat, s.url);
  } catch (const PlatformError& e) {
    s.body.clear();
    return s.Finish(false, e.what());
  }
  s.Finish(true, {});
}

void DownloadSystem::Shutdown(Device&) { AbortAll("Device shut down"); }

void DownloadSystem::AbortAll(const char* why) {
  // Emptying the member first means nothing set off by Finish can alter the map being walked. A
  // second call, as when Shutdown is followed by the destructor, finds nothing to do.
  auto all = std::move(inFlight_);
  inFlight_.clear();
  for (auto& [id, s] : all) {
    transport_->Cancel(id);
    s->Finish(false, why);
  }
}

}  // namespace redline
