/*
 * Adds the UI component types to the global type registry in one pass.
 */
#include "ui/UiTypes.h"

#include "core/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Dropdown.h"
#include "ui/DropdownItem.h"
#include "ui/EventTrigger.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/ScreenRect.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"
#include "ui/VerticalStack.h"
#include "ui/WorldLabel.h"

namespace redline {

// A new UI scene type needs both its include above and an Add line here. Shared bases such as
// Selectable are not added themselves, only the concrete widgets.
void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Add<ScreenRect>();
  r.Add<Canvas>();
  r.Add<PanelGroup>();
  r.Add<Image>();
  r.Add<Label>();
  r.Add<WorldLabel>();
  r.Add<Button>();
  r.Add<Toggle>();
  r.Add<Slider>();
  r.Add<Dropdown>();
  r.Add<DropdownItem>();
  r.Add<InputField>();
  r.Add<EventTrigger>();
  r.Add<VerticalStack>();
}

}  // namespace redline
