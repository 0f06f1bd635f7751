/*
 * Passes a click on a list item to its dropdown, if that still exists.
 */
#include "ui/DropdownItem.h"

#include "ui/Dropdown.h"

namespace redline {

void DropdownItem::OnPointerClick(PointerEvent&) {
  if (Dropdown* d = dropdown.Get()) d->ChooseFromList(index);
}

}  // namespace redline
