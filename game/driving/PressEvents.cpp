#include "driving/PressEvents.h"

#include <utility>

#include "ui/EventTrigger.h"

namespace redline {

void AddPressEntries(EventTrigger& trigger, Component& owner, std::function<void()> onDown,
                     std::function<void()> onUp) {
  // Each entry is filled before the next is added: adding may move the list.
  trigger.AddEntry(EventTrigger::Kind::PointerDown)
      .AddListener(owner, [down = std::move(onDown)](const PointerEvent&) { down(); });
  trigger.AddEntry(EventTrigger::Kind::PointerUp)
      .AddListener(owner, [up = std::move(onUp)](const PointerEvent&) { up(); });
}

}  // namespace redline
