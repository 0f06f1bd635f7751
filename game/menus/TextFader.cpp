/*
 * Hides its label at creation, then runs one routine of waits and fades whose alpha writes all go
 * through SetAlpha.
 */
#include "menus/TextFader.h"

#include "core/SceneObject.h"
#include "menus/MenuFade.h"

namespace redline {

void TextFader::OnCreated() {
  fadeText = Ref<Label>::FromRaw(Object().GetComponent<Label>());
  // Needs fadeText from the line above.
  SetAlpha(0.0f);
}

void TextFader::OnFirstFrame() { StartRoutine(ShowAndHideText()); }

void TextFader::SetAlpha(float alpha) { MenuFade::SetAlpha(*fadeText, alpha); }

Routine TextFader::ShowAndHideText() {
  co_await WaitSeconds{delayBeforeShow};
  for (MenuFade::Fade in = FadeText(0.0f, 1.0f, fadeDuration); in.Next();) co_await NextFrame{};
  // The fade's last call wrote 1 and returned false without waiting, so this wait begins in that
  // same frame.
  co_await WaitSeconds{visibleDuration};
  for (MenuFade::Fade out = FadeText(1.0f, 0.0f, fadeDuration); out.Next();) co_await NextFrame{};
}

MenuFade::Fade TextFader::FadeText(float startAlpha, float endAlpha, float duration) {
  // The writer captures this, so the fade must not outlive the component.
  return MenuFade::Fade([this](float alpha) { SetAlpha(alpha); }, startAlpha, endAlpha, duration,
                        MenuFade::Order::WriteThenAdvance);
}

}  // namespace redline
