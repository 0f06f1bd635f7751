/*
 * Forwards each upgrade to its replicated value, and only on the peer that owns the record;
 * elsewhere the calls do nothing.
 */
#include "garage/PlayerData.h"

#include "core/math/SaturatingArithmetic.h"

namespace redline {

void PlayerData::AddMoney(std::int32_t amount) {
  // The sum stops at the int32 limit instead of wrapping: 2147483600 plus 100 gives 2147483647.
  if (IsOwner()) money.Set(MathUtil::SaturatingAdd(money.Value(), amount), true);
}

void PlayerData::UpgradeMotorTorque(float newTorque) {
  if (IsOwner()) motorTorque.Set(newTorque, true);
}

void PlayerData::UpgradeBrakes(float newBrakeTorque) {
  if (IsOwner()) brakeTorque.Set(newBrakeTorque, true);
}

void PlayerData::SetDriveMode(bool awd, bool fwd, bool rwd) {
  if (!IsOwner()) return;
  isAllWheelDrive.Set(awd, true);
  isFrontWheelDrive.Set(fwd, true);
  isRearWheelDrive.Set(rwd, true);
}

}  // namespace redline
