/*
 * Picks one message on the first frame and writes it to the label.
 */
#include "menus/RandomTextDisplay.h"

#include "core/Device.h"
#include "core/Random.h"

namespace redline {

void RandomTextDisplay::OnFirstFrame() {
  Label* label = displayText.Get();
  if (randomMessages.empty() || !label) {
    GetDevice().Logs().Warning("No messages or Quillet_Text assigned.");
    return;
  }
  // Relies on Range leaving out its upper bound: three messages give 0, 1 or 2.
  label->SetText(randomMessages[static_cast<std::size_t>(Random::Range(0, static_cast<int>(randomMessages.size())))]);
}

}  // namespace redline
