/*
 * Watches the player's distance until the hint fires, then leaves the panel to a routine that
 * fades it in, holds it and fades it out. hasShown links the two and, through the stored key,
 * earlier runs as well.
 */
#include "props/FadeOnceTrigger.h"

#include "core/Device.h"
#include "core/prefs/LocalPreferences.h"
#include "props/GraphicFade.h"

namespace redline {

void FadeOnceTrigger::OnFirstFrame() {
  hasShown = GetDevice().Preferences().GetInt(kShownKey, 0) == 1;
  SceneObject* p = panel.Get();
  if (!p) return;
  panelImage = Ref<Image>::FromRaw(p->GetComponent<Image>());
  if (Image* image = panelImage.Get()) {
    // Alpha goes to 0 before the panel is hidden, so ShowPanel can activate it without a flash.
    GraphicFade::SetAlpha(*image, 0.0f);
    p->SetActive(false);
  }
}

void FadeOnceTrigger::OnFrame() {
  if (hasShown) return;
  if (Vector3::Distance(player->GetTransform().Position(), triggerObject->GetTransform().Position()) >= kTriggerDistance)
    return;
  // Set before the routine starts, so the next frame can't start a second one.
  hasShown = true;
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(kShownKey, 1);
  prefs.Save();
  StartRoutine(ShowPanel());
}

Routine FadeOnceTrigger::ShowPanel() {
  if (!panel || !panelImage) co_return;
  panel->SetActive(true);
  if (AudioSource* sound = soundEffect.Get()) sound->Play();
  co_await StartRoutine(GraphicFade::Run(panelImage, 0.0f, 1.0f, fadeDuration));
  co_await WaitSeconds{visibleDuration};
  co_await StartRoutine(GraphicFade::Run(panelImage, 1.0f, 0.0f, fadeDuration));
  panel->SetActive(false);
}

}  // namespace redline
