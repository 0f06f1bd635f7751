#include "menus/MenusTypes.h"

#include "core/TypeRegistry.h"
#include "menus/AutoSceneChanger.h"
#include "menus/ReturnToMenu.h"
#include "menus/SceneChangeButton.h"
#include "menus/TermsAndPolicyUI.h"

namespace redline {

void RegisterMenusTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<TermsAndPolicyUI>();
  r.Add<AutoSceneChanger>();
  r.Add<SceneChangeButton>();
  r.Add<ReturnToMenu>();
}

}  // namespace redline
