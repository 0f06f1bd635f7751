/*
 * Eases copies of the ball toward the owner's state. OnSerializeView sends that state on the
 * writing side and stores it as a target on the reading side, and OnPhysicsStep moves the copy
 * toward the target. On the owner's device the physics step returns before it moves anything.
 */
#include "football/BallNetwork.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "net/views/NetworkView.h"

namespace redline {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The dot product of a rotation with itself is its squared length, so the all-zero rotation, which
// describes no orientation, fails here.
bool Usable(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         Quaternion::Dot(q, q) > 0.0f;
}

}  // namespace

void BallNetwork::OnCreated() {
  if (auto* body = GetComponent<RigidBody>()) body_ = body->Self<RigidBody>();
}

void BallNetwork::OnPhysicsStep() {
  const NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr || view->IsMine()) return;
  // A step of 0.02 s gives 0.2, a fifth of the remaining way; from 0.1 s on the clamp gives the
  // whole way, so the copy cannot overshoot its target.
  const float t = std::clamp(10.0f * Time::FrameTime(), 0.0f, 1.0f);
  Transform& transform = GetTransform();
  // Before the first state the target rotation is all zeros: a fraction below 1 leaves the
  // rotation as it is, and a whole step (a long physics step) must not land on zero.
  const Quaternion rotation =
      Usable(networkRotation_) ? Quaternion::Lerp(transform.Rotation(), networkRotation_, t) : transform.Rotation();
  transform.SetPositionAndRotation(MathUtil::Lerp(transform.Position(), networkPosition_, t), rotation);
}

void BallNetwork::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
  RigidBody* body = body_.Get();
  const Transform& transform = GetTransform();
  if (stream.IsWriting()) {
    stream.SendNext(transform.Position());
    stream.SendNext(transform.Rotation());
    stream.SendNext(body != nullptr ? body->Velocity() : Vector3::Zero());
    return;
  }
  const Vector3 position = stream.ReceiveNext<Vector3>();
  const Quaternion rotation = stream.ReceiveNext<Quaternion>();
  const Vector3 velocity = stream.ReceiveNext<Vector3>();
  // All three values are checked before one is stored, so a bad velocity also discards the
  // position that came with it.
  if (stream.Failed() || !Finite(position) || !Usable(rotation) || !Finite(velocity)) return;
  networkPosition_ = position;
  networkRotation_ = rotation;
  if (body != nullptr) body->SetVelocity(velocity);
}

}  // namespace redline
