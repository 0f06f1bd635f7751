/*
 * Runs a one-shot message: the first valid entry starts a routine that awaits the fade-in, the
 * hold and the fade-out in turn.
 */
#include "props/TextTriggerFade.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "props/GraphicFade.h"

namespace redline {

void TextTriggerFade::OnFirstFrame() {
  if (Label* label = messageText.Get()) GraphicFade::SetAlpha(*label, 0.0f);
}

void TextTriggerFade::OnTriggerEnter(Collider& other) {
  if (triggered || !other.Object().CompareTag("Player")) return;
  // Set before the routine starts, so another entry during the fade cannot start a second one.
  triggered = true;
  StartRoutine(ShowMessage());
}

Routine TextTriggerFade::ShowMessage() {
  messageText->SetText(message);
  co_await StartRoutine(GraphicFade::Run(messageText, 0.0f, 1.0f, kFadeSeconds));
  co_await WaitSeconds{kHoldSeconds};
  co_await StartRoutine(GraphicFade::Run(messageText, 1.0f, 0.0f, kFadeSeconds));
}

}  // namespace redline
