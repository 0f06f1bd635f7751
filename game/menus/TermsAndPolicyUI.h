#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Toggle.h"

namespace redline {

// The terms gate of a start scene. A player who agreed on this device ("AgreedToTerms" is 1)
// moves on to nextSceneName agreedWaitTime seconds after the first frame without seeing the
// panel. Anyone else sees termsPanel after showDelay seconds and stays until the read box is
// ticked and agree pressed, which stores the agreement, saves at once and moves on; disagree
// quits and stores nothing. The agree button starts disabled and follows the box's changes
// only, so a box ticked in the scene data must be unticked and ticked again. All waits run on
// game time.
class TermsAndPolicyUI : public Component {
  REDLINE_COMPONENT(TermsAndPolicyUI)
 public:
  static void Describe(TypeBuilder<TermsAndPolicyUI>& t) {
    t.Field("termsPanel", &TermsAndPolicyUI::termsPanel)
        .Field("readToggle", &TermsAndPolicyUI::readToggle)
        .Field("agreeButton", &TermsAndPolicyUI::agreeButton)
        .Field("disagreeButton", &TermsAndPolicyUI::disagreeButton)
        .Field("nextSceneName", &TermsAndPolicyUI::nextSceneName)
        .Field("showDelay", &TermsAndPolicyUI::showDelay)
        .Field("agreedWaitTime", &TermsAndPolicyUI::agreedWaitTime)
        .Invokable("ShowTermsPanel", &TermsAndPolicyUI::ShowTermsPanel)
        .Invokable("LoadNextScene", &TermsAndPolicyUI::LoadNextScene);
  }

  static constexpr const char* kAgreedKey = "AgreedToTerms";

  Ref<SceneObject> termsPanel;
  Ref<Toggle> readToggle;
  Ref<Button> agreeButton;
  Ref<Button> disagreeButton;
  std::string nextSceneName = "MainScene";
  float showDelay = 3.0f;
  float agreedWaitTime = 15.0f;

  void OnFirstFrame() override;

 private:
  void ShowTermsPanel();
  void LoadNextScene();
  void OnToggleChanged(bool isOn);
  void OnAgreeClicked();
  void OnDisagreeClicked();
};

}  // namespace redline
