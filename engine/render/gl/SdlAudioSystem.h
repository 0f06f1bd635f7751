#pragma once

#include <memory>

#include "core/DeviceSystem.h"

namespace redline {

class SdlAudioBackend;
class SdlAudioOutput;

// Puts an SDL audio output behind the device's mixer and syncs it at frame step 8, after the
// game's code for the frame has run.
class SdlAudioSystem : public DeviceSystem {
 public:
  // Opens the output (the dummy driver when no device opens); throws PlatformError if none.
  explicit SdlAudioSystem(Device& device);

  void Send(Device& device) override;
  SdlAudioOutput& Output() { return *output_; }

 private:
  std::shared_ptr<SdlAudioOutput> output_;
};

}  // namespace redline
