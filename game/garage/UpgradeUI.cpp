/*
 * Binds five buttons to five member actions through one helper, OnClick. A click looks up the
 * first record that reports IsOwner and passes it to the action, which forwards a torque value or
 * a drive mode to PlayerData.
 */
#include "garage/UpgradeUI.h"

#include "core/Device.h"
#include "garage/PlayerData.h"

namespace redline {

void UpgradeUI::OnFirstFrame() {
  OnClick(torqueButton, &UpgradeUI::UpgradeMotorTorque);
  OnClick(brakeButton, &UpgradeUI::UpgradeBrakeTorque);
  OnClick(awdButton, &UpgradeUI::SetAllWheelDrive);
  OnClick(fwdButton, &UpgradeUI::SetFrontWheelDrive);
  OnClick(rwdButton, &UpgradeUI::SetRearWheelDrive);
}

void UpgradeUI::OnClick(Ref<Button>& button, void (UpgradeUI::*action)(PlayerData&)) {
  Button* b = button.Get();
  if (!b) return;
  // The lookup sits inside the listener, so a record that appears after the first frame is still
  // found and no record pointer is kept between clicks.
  b->onClick.AddListener(*this, [this, action] {
    if (PlayerData* record = FindOwnerPlayerData()) (this->*action)(*record);
  });
}

PlayerData* UpgradeUI::FindOwnerPlayerData() const {
  for (PlayerData* record : GetDevice().GetWorld().FindComponents<PlayerData>(false))
    if (record->IsOwner()) return record;
  return nullptr;
}

void UpgradeUI::UpgradeMotorTorque(PlayerData& record) { record.UpgradeMotorTorque(newMotorTorque); }
void UpgradeUI::UpgradeBrakeTorque(PlayerData& record) { record.UpgradeBrakes(newBrakeTorque); }
// Just one of the three flags is set in each drive action, so the modes exclude each other.
void UpgradeUI::SetAllWheelDrive(PlayerData& record) { record.SetDriveMode(true, false, false); }
void UpgradeUI::SetFrontWheelDrive(PlayerData& record) { record.SetDriveMode(false, true, false); }
void UpgradeUI::SetRearWheelDrive(PlayerData& record) { record.SetDriveMode(false, false, true); }

}  // namespace redline
