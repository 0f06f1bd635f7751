#pragma once

#include <string>

#include "core/Device.h"
#include "media/FakeHttpTransport.h"

namespace redline::testing {

// The shipped assets/media as the game's own services serve them, for devices that start the
// shipped scenes without a backend of their own: a download system on a scripted transport
// that answers each file's address at once, and the device's media base pointed at it, so the
// menu's radio and picture load as in the game. Tests of the real route use LoopbackServices.
class ShippedMedia {
 public:
  static constexpr const char* kBase = "http://services.test";

  // Puts the downloads on the device (it must have none yet); returns the transport, whose
  // Requested() lists what the device asked for.
  static FakeHttpTransport& Serve(Device& device);
};

}  // namespace redline::testing
