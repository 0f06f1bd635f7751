/*
 * The panel's group is looked up once, before the first click can arrive, and both the instant and
 * the faded path end with it fully shown.
 */
#include "menus/ShowPanelOnClick.h"

#include "menus/MenuFade.h"
#include "menus/PanelGroups.h"

namespace redline {

void ShowPanelOnClick::OnFirstFrame() {
  canvasGroup = PanelGroups::OfPanel(*targetPanel);
  targetPanel->SetActive(false);
  PanelGroups::SetShown(*canvasGroup, true);
  panelButton->onClick.AddListener(*this, [this] { ShowPanel(); });
}

void ShowPanelOnClick::ShowPanel() {
  targetPanel->SetActive(true);
  if (useFade) {
    PanelGroups::SetShown(*canvasGroup, false);
    StartRoutine(FadeIn());
  } else {
    PanelGroups::SetShown(*canvasGroup, true);
  }
}

Routine ShowPanelOnClick::FadeIn() {
  // ShowPanel has already written alpha 0, so advancing first avoids writing it again.
  for (MenuFade::Fade fade(MenuFade::GroupAlpha(*canvasGroup), 0.0f, 1.0f, kFadeSeconds, MenuFade::Order::AdvanceThenWrite);
       fade.Next();)
    co_await NextFrame{};
  PanelGroups::SetShown(*canvasGroup, true);
}

}  // namespace redline
