#pragma once

#include <functional>

namespace redline {

class Component;
class EventTrigger;

// Hold-button wiring shared by the car controllers: appends a pointer-down entry that runs
// onDown and a pointer-up entry that runs onUp to the trigger; its existing entries stay.
// The actions belong to owner and stop with it.
void AddPressEntries(EventTrigger& trigger, Component& owner, std::function<void()> onDown,
                     std::function<void()> onUp);

}  // namespace redline
