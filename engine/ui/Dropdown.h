#pragma once

#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/PointerClickHandler.h"
#include "ui/Selectable.h"
#include "ui/UiEvent.h"

namespace redline {

class SceneObject;

// A choice among text options. The caption label shows the chosen option after
// RefreshShownValue (setting the value refreshes it too). A click opens a list of items
// below the element, on top of its canvas; a click on an item chooses it and closes the list,
// a click on the dropdown again closes it. onValueChanged fires only on a real change.
class Dropdown : public Selectable, public PointerClickHandler {
  REDLINE_COMPONENT(Dropdown)
 public:
  static void Describe(TypeBuilder<Dropdown>& t) {
    DescribeSelectable(t);
    t.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValue", &Dropdown::SetValue);
  }

  // Removes every option; the value becomes 0 without an event.
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  int OptionCount() const { return static_cast<int>(options.size()); }
  // The option's text; empty out of range.
  std::string OptionText(int index) const;
  int Value() const { return value; }
  // Clamped to the options; fires onValueChanged on a change and refreshes the caption.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();

  bool IsExpanded() const { return list_.IsSet(); }
  void Show();
  void Hide();
  // The list's item object for an option while expanded.
  SceneObject* Item(int index) const;
  // Called by an item when it is clicked.
  void ChooseFromList(int index);

  void OnCreated() override { RefreshShownValue(); }
  void OnDisabled() override { Hide(); }
  void OnPointerClick(PointerEvent&) override;

  std::vector<std::string> options;
  int value = 0;
  Ref<Label> captionText;
  UiEvent<int> onValueChanged;

 private:
  int Clamped(int v) const;
  Ref<SceneObject> list_;
};

}  // namespace redline
