/*
 * Reads the stored agreement on the first frame and schedules either the scene load or the panel.
 * From then on the toggle and button listeners drive the flow, and agreeing reaches the same
 * LoadNextScene as the timed path.
 */
#include "menus/TermsAndPolicyUI.h"

#include "core/Application.h"
#include "core/Device.h"
#include "core/SceneManager.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

void TermsAndPolicyUI::OnFirstFrame() {
  agreeButton->SetInteractable(false);
  // A device with no stored value reads 0 and counts as not agreed.
  const bool agreed = GetDevice().Preferences().GetInt(kAgreedKey, 0) == 1;
  termsPanel->SetActive(false);
  if (agreed) {
    // The method is given by name, so the string must match its Invokable entry in Describe.
    Invoke("LoadNextScene", agreedWaitTime);
  } else {
    Invoke("ShowTermsPanel", showDelay);
  }
  readToggle->onValueChanged.AddListener(*this, [this](bool isOn) { OnToggleChanged(isOn); });
  agreeButton->onClick.AddListener(*this, [this] { OnAgreeClicked(); });
  disagreeButton->onClick.AddListener(*this, [this] { OnDisagreeClicked(); });
}

void TermsAndPolicyUI::ShowTermsPanel() { termsPanel->SetActive(true); }

void TermsAndPolicyUI::LoadNextScene() { GetDevice().Scenes().LoadScene(nextSceneName); }

void TermsAndPolicyUI::OnToggleChanged(bool isOn) { agreeButton->SetInteractable(isOn); }

void TermsAndPolicyUI::OnAgreeClicked() {
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(kAgreedKey, 1);
  prefs.Save();
  LoadNextScene();
}

void TermsAndPolicyUI::OnDisagreeClicked() { GetDevice().App().Quit(); }

}  // namespace redline
