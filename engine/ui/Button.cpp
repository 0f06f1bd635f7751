/*
 * Raises onClick only while interactable, storing the outcome first so listeners can already read
 * it.
 */
#include "ui/Button.h"

namespace redline {

void Button::Press() {
  lastDelivered_ = IsInteractable();
  if (lastDelivered_) onClick.Invoke();
}

}  // namespace redline
