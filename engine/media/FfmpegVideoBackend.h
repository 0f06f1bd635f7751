#pragma once

#include <map>
#include <memory>

#include "media/VideoBackend.h"

namespace redline {

// The window's video backend: fetches each player's SourceUrl() with the engine's own HTTP
// download, decodes it whole with FFmpeg (VideoDecoder) on a thread of its own, answers the
// player from its frame step (Pump), and at the render step puts the frame for the player's
// Time() on the player's object (ScreenPictures), which the renderer draws on that object's
// mesh. Add it before the renderer so a frame's picture is the one it draws. Headless devices
// go without it and keep the players' state only.
class FfmpegVideoBackend : public VideoBackend {
 public:
  FfmpegVideoBackend();
  ~FfmpegVideoBackend() override;

  void Prepare(VideoPlayer& player) override;
  void Release(VideoPlayer& player) override;

  void Pump(Device& device) override;
  void Render(Device& device) override;
  void Shutdown(Device& device) override;

  // Players with something opened: a download, a decode or a decoded clip.
  std::size_t Open() const { return clips_.size(); }

 private:
  struct Clip;
  std::map<VideoPlayer*, std::unique_ptr<Clip>> clips_;
};

}  // namespace redline
