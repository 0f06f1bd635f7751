/*
 * Fades the panel out in a routine started by the button, using the group looked up once on the
 * first frame.
 */
#include "menus/HidePanelButton.h"

#include "menus/MenuFade.h"
#include "menus/PanelGroups.h"

namespace redline {

void HidePanelButton::OnFirstFrame() {
  if (SceneObject* panel = panelToHide.Get()) canvasGroup = PanelGroups::OfPanel(*panel);
  if (Button* button = hideButton.Get()) button->onClick.AddListener(*this, [this] { HidePanel(); });
}

void HidePanelButton::HidePanel() {
  SceneObject* panel = panelToHide.Get();
  if (panel && panel->ActiveSelf()) StartRoutine(FadeOut());
}

Routine HidePanelButton::FadeOut() {
  PanelGroup& group = *canvasGroup;
  const float start = group.alpha;
  group.SetInteractable(false);
  group.SetBlocksPointer(false);
  for (MenuFade::Fade fade(MenuFade::GroupAlpha(group), start, 0.0f, fadeDuration, MenuFade::Order::AdvanceThenWrite);
       fade.Next();)
    co_await NextFrame{};
  // Ends at exactly 0, whatever the last fade step wrote.
  canvasGroup->SetAlpha(0.0f);
  // Deactivation comes before the group is restored; the other way round, the panel would be back
  // at full alpha while still active.
  panelToHide->SetActive(false);
  PanelGroups::SetShown(*canvasGroup, true);  // hidden by the panel's own state from here on
}

}  // namespace redline
