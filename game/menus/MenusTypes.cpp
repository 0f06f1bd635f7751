/*
 * Enters the menu component classes in the global type registry, one Add per class. The calls pass
 * only the type, with no name or field list, so whatever the registry needs must come from the
 * class itself, such as its static Describe. A new menu component needs both its include above and
 * its own Add line here. MenuFade and PanelGroups are helpers rather than components, so they have
 * no entry.
 */
#include "menus/MenusTypes.h"

#include "core/TypeRegistry.h"
#include "menus/AutoSceneChanger.h"
#include "menus/ButtonSoundPlayer.h"
#include "menus/DateCountdown.h"
#include "menus/FadeImageController.h"
#include "menus/HidePanel.h"
#include "menus/HidePanelButton.h"
#include "menus/ImageSequencePlayer.h"
#include "menus/ImageSwitcherWithFade.h"
#include "menus/LoadImageFromUrl.h"
#include "menus/MoveUIImage.h"
#include "menus/NameTag3D.h"
#include "menus/OpenLinkButton.h"
#include "menus/RandomTextDisplay.h"
#include "menus/ReturnToMenu.h"
#include "menus/SceneChangeButton.h"
#include "menus/ShowPanelOnClick.h"
#include "menus/SnowballFall.h"
#include "menus/SnowfallSpawner.h"
#include "menus/StreamingMusicPlayer.h"
#include "menus/TermsAndPolicyUI.h"
#include "menus/TextFader.h"
#include "menus/TogglePanel.h"
#include "menus/TutorialSequenceFixed.h"

namespace redline {

void RegisterMenusTypes() {
  // Bound by reference, so the entries go into the shared registry and not into a local copy.
  auto& r = TypeRegistry::Global();
  r.Add<TermsAndPolicyUI>();
  r.Add<AutoSceneChanger>();
  r.Add<SceneChangeButton>();
  r.Add<ReturnToMenu>();
  r.Add<TutorialSequenceFixed>();
  r.Add<HidePanel>();
  r.Add<TogglePanel>();
  r.Add<HidePanelButton>();
  r.Add<ShowPanelOnClick>();
  r.Add<TextFader>();
  r.Add<FadeImageController>();
  r.Add<MoveUIImage>();
  r.Add<ImageSequencePlayer>();
  r.Add<ImageSwitcherWithFade>();
  r.Add<StreamingMusicPlayer>();
  r.Add<LoadImageFromUrl>();
  r.Add<ButtonSoundPlayer>();
  r.Add<OpenLinkButton>();
  r.Add<SnowfallSpawner>();
  r.Add<SnowballFall>();
  r.Add<RandomTextDisplay>();
  r.Add<DateCountdown>();
  r.Add<NameTag3D>();
}

}  // namespace redline
