#pragma once

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "ui/Image.h"

namespace redline {

// A hint shown once ever on the device: the first time player comes within 2 units of
// triggerObject, "PanelShownOnce" is stored (and saved at once) and panel shows, with
// soundEffect if set, fading in over fadeDuration, staying visibleDuration and fading out.
// The key is shared by every hint, so once any has fired no hint in any scene shows again.
// The panel's picture widget carries the fade; a panel without one is left as the scene has it.
class FadeOnceTrigger : public Component {
  REDLINE_COMPONENT(FadeOnceTrigger)
 public:
  static void Describe(TypeBuilder<FadeOnceTrigger>& t) {
    t.Field("player", &FadeOnceTrigger::player)
        .Field("triggerObject", &FadeOnceTrigger::triggerObject)
        .Field("panel", &FadeOnceTrigger::panel)
        .Field("soundEffect", &FadeOnceTrigger::soundEffect)
        .Field("fadeDuration", &FadeOnceTrigger::fadeDuration)
        .Field("visibleDuration", &FadeOnceTrigger::visibleDuration);
  }

  static constexpr const char* kShownKey = "PanelShownOnce";
  static constexpr float kTriggerDistance = 2.0f;

  Ref<SceneObject> player;
  Ref<SceneObject> triggerObject;
  Ref<SceneObject> panel;
  Ref<AudioSource> soundEffect;
  float fadeDuration = 1.0f;
  float visibleDuration = 3.0f;
  bool hasShown = false;   // fired here, or stored as fired before
  Ref<Image> panelImage;   // the panel's picture widget, from the first frame

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Routine ShowPanel();
};

}  // namespace redline
