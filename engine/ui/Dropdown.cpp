/*
 * Keeps option texts, a chosen index and a caption label together, and builds the open list anew
 * on each Show. A click toggles between Show and Hide, while a click on a built item comes back
 * through ChooseFromList, which closes the list and hands the index to SetValue. The list_
 * reference is the only record of being open. Options added while the list is open appear in it
 * only after it is closed and shown again.
 */
#include "ui/Dropdown.h"

#include <algorithm>

#include "core/Objects.h"
#include "core/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/DropdownItem.h"
#include "ui/Image.h"
#include "ui/ScreenRect.h"

namespace redline {

// The empty case comes first because std::clamp needs its upper bound not below its lower one, and
// no options would give -1. With three options, 7 becomes 2 and -4 becomes 0.
int Dropdown::Clamped(int v) const { return options.empty() ? 0 : std::clamp(v, 0, OptionCount() - 1); }

void Dropdown::ClearOptions() {
  options.clear();
  value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  RefreshShownValue();
}

std::string Dropdown::OptionText(int index) const {
  if (index < 0 || index >= OptionCount()) return {};
  return options[static_cast<std::size_t>(index)];
}

void Dropdown::SetValueWithoutNotify(int v) {
  value = Clamped(v);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  const int c = Clamped(v);
  if (c == value) {
    // The index is unchanged, but the option text behind it may not be, so the caption is still
    // refreshed.
    RefreshShownValue();
    return;
  }
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
  if (Label* l = captionText.Get()) l->SetText(OptionText(value));
}

void Dropdown::OnPointerClick(PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

// The list hangs under the root canvas so it is drawn (and hit) above everything else,
// one item per option, each as large as the dropdown, stacked downwards from its bottom edge.
void Dropdown::Show() {
  if (IsExpanded()) return;
  const ScreenRect* self = GetComponent<ScreenRect>();
  Canvas* canvas = self ? self->RootCanvas() : nullptr;
  if (!self || !canvas) return;
  SceneObject& list = Objects::Create("Dropdown List", &canvas->Object());
  list_ = list.Handle();
  const auto corners = self->WorldCorners();
  const Vector3 up = corners[1] - corners[0];
  const Vector3 canvasScale = canvas->GetTransform().LossyScale();
  // Dividing by the canvas scale undoes the scaling the items inherit from it: width 200 at scale
  // 2 under a canvas of scale 2 stays 200.
  const Vector2 itemSize{self->Size().x * GetTransform().LossyScale().x / canvasScale.x,
                         self->Size().y * GetTransform().LossyScale().y / canvasScale.y};
  const Vector3 bottomCentre = (corners[0] + corners[3]) * 0.5f;
  for (int i = 0; i < OptionCount(); ++i) {
    SceneObject& item = Objects::Create("Item " + std::to_string(i) + ": " + OptionText(i), &list);
    ScreenRect& rect = item.AddComponent<ScreenRect>();
    rect.SetSize(itemSize);
    item.GetTransform().SetRotation(GetTransform().Rotation());
    // With a height of 30 and the bottom edge at y 100, item 0 is placed at 85 and item 1 at 55.
    item.GetTransform().SetPosition(bottomCentre - up * (static_cast<float>(i) + 0.5f));
    rect.SetLocalPosition(item.GetTransform().LocalPosition());
    item.AddComponent<Image>();
    auto& pick = item.AddComponent<DropdownItem>();
    pick.dropdown = Self<Dropdown>();
    pick.index = i;
    SceneObject& text = Objects::Create("Item Label", &item);
    text.AddComponent<ScreenRect>().SetSize(itemSize);
    Label& label = text.AddComponent<Label>();
    // Keeps the text from taking the hit, so the click lands on the item that carries the
    // DropdownItem.
    label.raycastTarget = false;
    label.SetText(OptionText(i));
  }
}

void Dropdown::Hide() {
  if (SceneObject* list = list_.Get()) {
    list->SetActive(false);
    Objects::Destroy(*list);
  }
  list_.Reset();
}

SceneObject* Dropdown::Item(int index) const {
  SceneObject* list = list_.Get();
  if (!list || index < 0 || index >= static_cast<int>(list->ChildCount())) return nullptr;
  return &list->Child(static_cast<std::size_t>(index));
}

void Dropdown::ChooseFromList(int index) {
  // Closing first means onValueChanged listeners find the dropdown closed and may open it again.
  Hide();
  if (IsInteractable()) SetValue(index);
}

}  // namespace redline
