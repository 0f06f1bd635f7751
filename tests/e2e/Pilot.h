#pragma once

#include <cmath>

#include "Thumbs.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "physics/RigidBody.h"

namespace redline::testing {

// A player's eye and thumbs on its own car: turns the nose toward a point on the ground and
// holds race while the car is slower than a chosen speed, or backs away from it.
class Pilot {
 public:
  Pilot(Device& device, SceneObject& car, const char* raceButton = "RaceButton")
      : car(car), thumbs(device, car, raceButton) {}

  // Degrees from the nose to the point, positive to the right.
  float AngleTo(const Vector3& point) const {
    const Vector3 local = car.GetTransform().InverseTransformDirection(point - car.GetTransform().Position());
    return std::atan2(local.x, local.z) * MathUtil::Rad2Deg;
  }
  float DistanceTo(const Vector3& point) const {
    const Vector3 d = point - car.GetTransform().Position();
    return std::hypot(d.x, d.z);
  }
  float Speed() const { return car.GetComponent<RigidBody>()->Velocity().Magnitude(); }

  // Once between frames.
  void Toward(const Vector3& point, float topSpeed) {
    const float angle = AngleTo(point);
    thumbs.Hold(Speed() < topSpeed ? Thumbs::Pedal::Race : Thumbs::Pedal::None, SteerFor(angle));
  }
  // Backing, the nose turns the other way of the wheels: away from the point.
  void AwayFrom(const Vector3& point) {
    const Thumbs::Steer toward = SteerFor(AngleTo(point));
    thumbs.Hold(Thumbs::Pedal::Reverse, toward == Thumbs::Steer::Right  ? Thumbs::Steer::Left
                                        : toward == Thumbs::Steer::Left ? Thumbs::Steer::Right
                                                                        : Thumbs::Steer::None);
  }
  void Lift() { thumbs.Lift(); }

 private:
  static Thumbs::Steer SteerFor(float angle) {
    return angle > 5 ? Thumbs::Steer::Right : angle < -5 ? Thumbs::Steer::Left : Thumbs::Steer::None;
  }

  SceneObject& car;
  Thumbs thumbs;
};

}  // namespace redline::testing
