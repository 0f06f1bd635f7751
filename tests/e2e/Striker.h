#pragma once

#include <algorithm>
#include <cmath>

#include "Pilot.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "core/math/Vector3.h"

namespace redline::testing {

// A football player's plan on its own car, pushing a ball toward a goal mouth: once the line
// from the car through the ball runs into the mouth it charges straight at the ball; otherwise
// it goes round the ball when on its wrong side, backs off when close behind with no shot, and
// comes onto the line from well behind; it backs off a wall or a car it is stuck against. A ball
// beside the goal is first aimed out in front of the mouth. It scores from the kick-off spot
// within seconds; a ball loose elsewhere on the pitch can take it minutes.
class Striker {
 public:
  // The pitch's half width and half length inside its walls; the mouth's centre on the goal
  // line, its half width, and the direction the mouth opens into the pitch.
  struct Pitch {
    float halfWidth;
    float halfLength;
    Vector3 mouth;
    float mouthHalfWidth;
    Vector3 outOfGoal;
  };

  Striker(Device& device, SceneObject& car, Pitch pitch) : car(car), pilot(device, car), pitch(pitch) {}

  // Once between frames, with the ball as this device sees it.
  void Play(const Vector3& ballAt) {
    const Vector3 ball = Flat(ballAt);
    const Vector3 own = Flat(car.GetTransform().Position());
    const Vector3 aim = AimFor(ball);
    const Vector3 dir = (aim - ball).Normalized();
    const Vector3 across{dir.z, 0, -dir.x};
    const float along = Vector3::Dot(own - ball, dir);  // < 0: behind the ball
    const float off = Vector3::Dot(own - ball, across);
    if (Unstick() || Dislodge(ball, own)) return;
    const float distance = pilot.DistanceTo(ball);
    const float heading = std::abs(pilot.AngleTo(own + dir));  // degrees between the nose and the line
    // The shot: on the line behind the ball, nose along it. Then on through the ball toward the
    // mouth, which keeps the nose on the line, as the push sends the ball where the nose points.
    shooting = along < -2.0f && distance < 18 && std::abs(off) < (shooting ? 1.6f : 1.0f) &&
               heading < (shooting ? 25.0f : 15.0f);
    if (shooting) return pilot.Toward(aim, 7, 2);
    // On the goal's side of the ball: round it wide, to behind it.
    if (!rounding && along > -1.0f) side = off >= 0 ? 1.0f : -1.0f;
    rounding = rounding ? along > -4.0f : along > -1.0f;
    if (rounding) return Steer(Inside(ball + across * (5 * side) - dir * 4), 6);
    // Close behind with no shot: back away from the ball, tail toward a point well behind it,
    // to where there is room to come onto the line.
    const Vector3 backTo = Inside(ball - dir * 9);
    backingOff = backingOff ? along > -8.5f && pilot.DistanceTo(backTo) > 1.5f : along > -5.0f;
    if (backingOff) return pilot.BackTo(backTo);
    // Well behind: toward a point on the line that nears the ball as the car does, so the path
    // bends onto the line; a point too far round for the car's lock, close by, is turned to by
    // backing, the nose swinging round.
    const Vector3 target = Inside(ball - dir * std::clamp(0.6f * distance, 3.0f, 12.0f));
    const float turn = std::abs(pilot.AngleTo(target));
    turning = turning ? turn > 30 : turn > 65 && pilot.DistanceTo(target) < 7;
    if (turning) return pilot.AwayFrom(target);
    Steer(target, distance < 8 ? 4.0f : 6.0f);
  }
  void Lift() { pilot.Lift(); }

 private:
  // Into the mouth; a ball beside the goal goes out in front of it first.
  Vector3 AimFor(const Vector3& ball) const {
    const float depth = Vector3::Dot(ball - pitch.mouth, pitch.outOfGoal);
    const Vector3 along{pitch.outOfGoal.z, 0, -pitch.outOfGoal.x};
    const float side = Vector3::Dot(ball - pitch.mouth, along);
    if (depth < 4 && std::abs(side) > pitch.mouthHalfWidth - 1) return pitch.mouth + pitch.outOfGoal * 10;
    return pitch.mouth - pitch.outOfGoal * 1;
  }
  // Slow through a sharp turn: the car turns tighter the slower it goes.
  void Steer(const Vector3& point, float topSpeed) {
    pilot.Toward(point, std::abs(pilot.AngleTo(point)) > 35 ? 3.0f : topSpeed);
  }
  static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
  Vector3 Inside(Vector3 v) const {
    const float x = pitch.halfWidth - 3, z = pitch.halfLength - 3;
    return {std::clamp(v.x, -x, x), 0, std::clamp(v.z, -z, z)};
  }
  // Against a wall or a car for a second: back out for a second.
  bool Unstick() {
    if (backing > 0) {
      --backing;
      pilot.AwayFrom(Flat(car.GetTransform().Position()) + Flat(car.GetTransform().Forward()));
      return true;
    }
    slow = pilot.Speed() < 0.5f ? slow + 1 : 0;
    if (slow < 60) return false;
    slow = 0;
    backing = 60;
    return true;
  }

  // A ball that rests where no shot lines up (at a bank's foot, in a corner) for 900 frames
  // (18 s at the tests' 50 a second) is charged from wherever the car is for 180, which puts it
  // back in play.
  bool Dislodge(const Vector3& ball, const Vector3& own) {
    if (charging > 0) {
      --charging;
      pilot.Toward(ball + (ball - own).Normalized() * 3, 6);
      return true;
    }
    if ((ball - restingAt).Magnitude() > 2) {
      restingAt = ball;
      resting = 0;
      return false;
    }
    if (++resting < 900) return false;
    resting = 0;
    charging = 180;
    return true;
  }

  SceneObject& car;
  Pilot pilot;
  Pitch pitch;
  bool shooting = false;
  bool turning = false;
  bool backingOff = false;
  bool rounding = false;
  float side = 1;  // the side of the line the car goes round the ball on
  int slow = 0;
  int backing = 0;
  Vector3 restingAt;
  int resting = 0;
  int charging = 0;
};

}  // namespace redline::testing
