#pragma once

#include <string>

#include "core/DeviceSystem.h"
#include "core/Ref.h"

namespace redline {

class Device;
class Label;
class SceneObject;

// The test-mode ad in a window: from a show's start until it ends, a full-screen card over
// the game's UI with the placement's name, a countdown and a Skip button. The card is a kept
// overlay canvas on top of every other, so it takes every pointer press: Skip finishes the
// show as skipped, a press anywhere else on it is a click on the ad, and when the countdown
// reaches zero the show completes. The countdown runs on real time, so a paused game does
// not hold the ad up. Adding the card makes the provider's shows wait for it.
class AdCard : public DeviceSystem {
 public:
  static constexpr float kSeconds = 5.0f;
  static constexpr int kSortOrder = 32000;

  explicit AdCard(Device& device);

  // Step 3, after the ad toolkit has delivered the frame's answers.
  void Pump(Device& device) override;

  bool IsOpen() const { return card_.IsSet(); }
  // The countdown as shown ("Ad ends in 3"); empty while closed.
  std::string CountdownText() const;

 private:
  void Open(Device& device, const std::string& placement);
  void Close();

  Ref<SceneObject> card_;
  Ref<Label> countdown_;
  double openedAt_ = 0.0;
};

}  // namespace redline
