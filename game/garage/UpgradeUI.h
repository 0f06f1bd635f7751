#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Button.h"

namespace redline {

class PlayerData;

// The upgrade panel: each set button changes the local peer's own record (found anew at each
// click); without one a click does nothing.
class UpgradeUI : public Component {
  REDLINE_COMPONENT(UpgradeUI)
 public:
  static void Describe(TypeBuilder<UpgradeUI>& t) {
    t.Field("torqueButton", &UpgradeUI::torqueButton)
        .Field("brakeButton", &UpgradeUI::brakeButton)
        .Field("awdButton", &UpgradeUI::awdButton)
        .Field("fwdButton", &UpgradeUI::fwdButton)
        .Field("rwdButton", &UpgradeUI::rwdButton)
        .Field("newMotorTorque", &UpgradeUI::newMotorTorque)
        .Field("newBrakeTorque", &UpgradeUI::newBrakeTorque);
  }

  Ref<Button> torqueButton;
  Ref<Button> brakeButton;
  Ref<Button> awdButton;
  Ref<Button> fwdButton;
  Ref<Button> rwdButton;
  float newMotorTorque = 2000.0f;
  float newBrakeTorque = 4000.0f;

  void OnFirstFrame() override;

 private:
  PlayerData* FindOwnerPlayerData() const;
  void OnClick(Ref<Button>& button, void (UpgradeUI::*action)(PlayerData&));
  void UpgradeMotorTorque(PlayerData& record);
  void UpgradeBrakeTorque(PlayerData& record);
  void SetAllWheelDrive(PlayerData& record);
  void SetFrontWheelDrive(PlayerData& record);
  void SetRearWheelDrive(PlayerData& record);
};

}  // namespace redline
