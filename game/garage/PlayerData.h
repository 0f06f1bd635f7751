#pragma once

#include <cstdint>

#include "replicated/ReplicatedRecord.h"
#include "replicated/ReplicatedValue.h"

namespace redline {

// The upgrade prototype's player record: six values every peer reads and only the server
// writes. Each operation acts only on the peer that owns the record, so it takes effect on a
// host; a client owner's write is refused by the framework.
class PlayerData : public ReplicatedRecord {
  REDLINE_COMPONENT(PlayerData)
 public:
  static void Describe(TypeBuilder<PlayerData>&) {}

  ReplicatedValue<std::int32_t> money{0};
  ReplicatedValue<bool> isAllWheelDrive{false};
  ReplicatedValue<bool> isRearWheelDrive{true};
  ReplicatedValue<bool> isFrontWheelDrive{false};
  ReplicatedValue<float> motorTorque{1500.0f};
  ReplicatedValue<float> brakeTorque{3000.0f};

  void AddMoney(std::int32_t amount);
  void UpgradeMotorTorque(float newTorque);
  void UpgradeBrakes(float newBrakeTorque);
  void SetDriveMode(bool awd, bool fwd, bool rwd);
};

}  // namespace redline
