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

  // Once between frames. The wheels stay straight while the point is within the dead band.
  void Toward(const Vector3& point, float topSpeed, float deadBand = 5) {
    const float angle = AngleTo(point);
    thumbs.Hold(Speed() < topSpeed ? Thumbs::Pedal::Race : Thumbs::Pedal::None, SteerFor(angle, deadBand));
  }
  // Backing, the nose turns the other way of the wheels: away from the point.
  void AwayFrom(const Vector3& point) {
    const Thumbs::Steer toward = SteerFor(AngleTo(point));
    thumbs.Hold(Thumbs::Pedal::Reverse, toward == Thumbs::Steer::Right  ? Thumbs::Steer::Left
                                        : toward == Thumbs::Steer::Left ? Thumbs::Steer::Right
                                                                        : Thumbs::Steer::None);
  }
  // Backing, the wheels turn the tail the way they point: toward the point behind.
  void BackTo(const Vector3& point) {
    const float angle = AngleTo(point);
    thumbs.Hold(Thumbs::Pedal::Reverse, SteerFor(angle > 0 ? 180 - angle : -180 - angle));
  }
  void Lift() { thumbs.Lift(); }

 private:
  static Thumbs::Steer SteerFor(float angle, float deadBand = 5) {
    return angle > deadBand ? Thumbs::Steer::Right : angle < -deadBand ? Thumbs::Steer::Left : Thumbs::Steer::None;
  }

  SceneObject& car;
  Thumbs thumbs;
};

}  // namespace redline::testing
