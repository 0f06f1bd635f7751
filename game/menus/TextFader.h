#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "menus/MenuFade.h"
#include "ui/Label.h"

namespace redline {

// Shows the label on its own object once per scene visit: invisible from creation, then after
// delayBeforeShow seconds it fades in over fadeDuration, stays visibleDuration and fades out
// again, all on game time. The label stays invisible afterwards, its object active.
class TextFader : public Component {
  REDLINE_COMPONENT(TextFader)
 public:
  static void Describe(TypeBuilder<TextFader>& t) {
    t.Field("delayBeforeShow", &TextFader::delayBeforeShow)
        .Field("fadeDuration", &TextFader::fadeDuration)
        .Field("visibleDuration", &TextFader::visibleDuration)
        .Requires<Label>();
  }

  float delayBeforeShow = 2.0f;
  float fadeDuration = 1.0f;
  float visibleDuration = 3.0f;

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void SetAlpha(float alpha);
  Routine ShowAndHideText();
  MenuFade::Fade FadeText(float startAlpha, float endAlpha, float duration);

  Ref<Label> fadeText;
};

}  // namespace redline
