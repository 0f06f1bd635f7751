#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "ui/Label.h"

namespace redline {

class Collider;

// A secret: the first object tagged "Player" to enter this volume after the scene loaded puts
// message into messageText, which fades in over 2 seconds, holds 0.5 seconds and fades out over
// 2 seconds. Later entries do nothing until the scene loads again. Hidden from the first frame.
class TextTriggerFade : public Component {
  REDLINE_COMPONENT(TextTriggerFade)
 public:
  static void Describe(TypeBuilder<TextTriggerFade>& t) {
    t.Field("messageText", &TextTriggerFade::messageText).Field("message", &TextTriggerFade::message);
  }

  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kHoldSeconds = 0.5f;

  Ref<Label> messageText;
  std::string message = "You found a secret!";
  bool triggered = false;  // shown in this visit

  void OnFirstFrame() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine ShowMessage();
};

}  // namespace redline
