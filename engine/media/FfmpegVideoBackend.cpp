/*
 * Plays videos by downloading them whole, decoding all frames on a background thread and showing
 * the frame that fits the player's time. Prepare starts the download, Pump watches for its end and
 * for the decoder's result and reports to the player, and Render picks the picture. The map of
 * clips is touched only by these methods; the decode thread works on its own copy of the bytes and
 * a shared DecodeResult, whose done flag publishes the rest.
 */
#include "media/FfmpegVideoBackend.h"

#include <atomic>
#include <optional>
#include <thread>

#include "core/Device.h"
#include "core/SceneObject.h"
#include "media/DownloadRequest.h"
#include "media/VideoDecoder.h"
#include "media/VideoPlayer.h"
#include "render/ScreenPictures.h"

namespace redline {

namespace {
// What the decode thread hands back; read once `done` is set.
struct DecodeResult {
  std::atomic<bool> done = false;
  std::optional<DecodedVideo> video;
  std::string error;
};
}  // namespace

// One player's video on its way from download to pictures. Destroying it can block, since the
// jthread asks the decoder to stop and then waits for it to return.
struct FfmpegVideoBackend::Clip {
  explicit Clip(DownloadRequest r) : request(std::move(r)) {}

  DownloadRequest request;
  Task<void> sending;
  std::shared_ptr<DecodeResult> result;
  std::jthread decoding;  // asked to stop and joined when the clip goes
  std::optional<DecodedVideo> video;
  // The largest index stands for no picture shown yet, so the first Render with frames always
  // shows one.
  std::size_t shown = static_cast<std::size_t>(-1);
};

FfmpegVideoBackend::FfmpegVideoBackend() = default;
FfmpegVideoBackend::~FfmpegVideoBackend() = default;

void FfmpegVideoBackend::Prepare(VideoPlayer& player) {
  // Drops whatever this player had before, including a download or decode still running.
  Release(player);
  auto clip = std::make_unique<Clip>(DownloadRequest::ForBytes(player.SourceUrl()));
  clip->sending = clip->request.Send();
  clips_[&player] = std::move(clip);
}

void FfmpegVideoBackend::Release(VideoPlayer& player) {
  const auto it = clips_.find(&player);
  if (it == clips_.end()) return;
  if (it->second->video) player.GetDevice().Slot<ScreenPictures>().Clear(player.Object());
  clips_.erase(it);
}

void FfmpegVideoBackend::Pump(Device&) {
  for (auto it = clips_.begin(); it != clips_.end();) {
    VideoPlayer& player = *it->first;
    Clip& clip = *it->second;
    if (!clip.result && clip.request.IsDone()) {
      if (!clip.request.Succeeded()) {
        const std::string why = "Video download failed: " + clip.request.Error();
        it = clips_.erase(it);
        player.FailPrepare(why);
        continue;
      }
      auto result = std::make_shared<DecodeResult>();
      clip.result = result;
      // The result is captured as a shared pointer and the bytes and name by value, so the thread
      // uses nothing inside the clip, which the main thread goes on changing.
      clip.decoding = std::jthread([result, bytes = clip.request.Body(), name = clip.request.Url()](std::stop_token stop) {
        try {
          result->video.emplace(VideoDecoder::Decode(bytes, name, stop));
        } catch (const std::exception& e) {
          result->error = e.what();
        }
        // Stored last and on both outcomes; the release order makes the video or error visible to
        // the acquire load in Pump.
        result->done.store(true, std::memory_order_release);
      });
      clip.request.Dispose();  // the thread has its own copy of the bytes
    }
    if (clip.result && !clip.video && clip.result->done.load(std::memory_order_acquire)) {
      // The thread has set its flag as its last work, so this join is short.
      clip.decoding.join();
      if (!clip.result->video) {
        // Copied first because the erase destroys the clip and the error with it; the player is
        // not owned by the map and outlives the entry.
        const std::string why = clip.result->error;
        it = clips_.erase(it);
        player.FailPrepare(why);
        continue;
      }
      clip.video = std::move(clip.result->video);
      clip.result.reset();
      player.FinishPrepare(clip.video->Length());
    }
    ++it;
  }
}

void FfmpegVideoBackend::Render(Device& device) {
  auto& pictures = device.Slot<ScreenPictures>();
  for (auto& [player, clip] : clips_) {
    // An empty video has no picture for index 0, which FrameIndexAt would return.
    if (!clip->video || clip->video->FrameCount() == 0) continue;
    const std::size_t index = clip->video->FrameIndexAt(player->Time());
    // Pictures are handed over only when the index changes: a 25 fps clip in a 60 fps game skips
    // more than half of the renders.
    if (index == clip->shown) continue;
    clip->shown = index;
    pictures.Show(player->Object(), clip->video->Picture(index));
  }
}

void FfmpegVideoBackend::Shutdown(Device& device) {
  // Done while the clips still exist, since only those with a decoded video can have put a picture
  // on their object.
  for (auto& [player, clip] : clips_)
    if (clip->video) device.Slot<ScreenPictures>().Clear(player->Object());
  clips_.clear();
}

}  // namespace redline
