#pragma once

#include <vector>

#include "physics/WheelCollider.h"

namespace redline {

// A wheel collider that also logs every value written to it, in order, for tests of the
// controllers that drive wheels. It simulates like any wheel.
class RecordingWheel : public WheelCollider {
  REDLINE_COMPONENT(RecordingWheel)
 public:
  static void Describe(TypeBuilder<RecordingWheel>& t) { DescribeWheel(t); }

  enum class Value { Motor, Brake, Steer };
  struct Write {
    Value value;
    float amount;
    bool operator==(const Write&) const = default;
  };
  std::vector<Write> writes;

  void SetMotorTorque(float torque) override {
    writes.push_back({Value::Motor, torque});
    WheelCollider::SetMotorTorque(torque);
  }
  void SetBrakeTorque(float torque) override {
    writes.push_back({Value::Brake, torque});
    WheelCollider::SetBrakeTorque(torque);
  }
  void SetSteerAngle(float degrees) override {
    writes.push_back({Value::Steer, degrees});
    WheelCollider::SetSteerAngle(degrees);
  }
};

}  // namespace redline
