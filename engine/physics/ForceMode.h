#pragma once

namespace redline {

// How RigidBody::AddForce reads its vector. Force and Acceleration act over the next physics
// step and are cleared after it; Impulse and VelocityChange change the velocity once, at the
// start of the next step.
enum class ForceMode {
  Force,           // N: dv = F / m * dt
  Acceleration,    // m/s^2: dv = a * dt, whatever the mass
  Impulse,         // N*s: dv = J / m
  VelocityChange,  // m/s: dv as given
};

}  // namespace redline
