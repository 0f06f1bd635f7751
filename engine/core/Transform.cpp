/*
 * Stores only the local pose and works out world values on demand by recursing through the
 * parents, so a moved ancestor needs no update below it, and reads cost more with depth. World
 * setters convert to local values and end in the local setters, which raise the version; a
 * parent's move leaves a child's version unchanged.
 */
#include "core/Transform.h"

#include "core/SceneObject.h"

namespace redline {

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  ++version_;
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.Normalized();
  ++version_;
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  ++version_;
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation between levels, so under an unevenly scaled parent
// a rotated child gets only an approximation.
Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* parent = Parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Scales, then rotates, then moves: with scale 2, no rotation and position (5,0,0), local (1,0,0)
// becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN; the coordinate along it can't be
// recovered.
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
  auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return DivideSafe(Rotation().Inverse() * (world - Position()), LossyScale());
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  return Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return DivideSafe(Rotation().Inverse() * world, LossyScale());
}

}  // namespace redline
