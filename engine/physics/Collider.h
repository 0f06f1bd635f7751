#pragma once

#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace redline {

class PhysicsWorld;
class RigidBody;

// A shape of an object in the physics world. A solid collider under a rigid body (on the
// body's object or a descendant without a nearer body) becomes part of that body; triggers
// and colliders without a body stand alone. Wheels are not in Bullet at all: the queries test
// them as spheres of the car. The layer is the object's layer.
// Shape sizes are read when the collider joins the world; call ShapeChanged() after changing
// them (or the object's scale) at run time.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  Vector3 center;          // local offset of the shape (object space, scale applies)
  bool isTrigger = false;  // reports overlaps, pushes nothing
  float friction = 0.6f;
  float bounciness = 0.0f;

  // The body that moves this collider: one on its own object or its nearest ancestor.
  RigidBody* AttachedBody() const { return attached_; }
  // World pose of the shape (the object's pose moved by center).
  virtual Vector3 ShapePosition() const;
  virtual Quaternion ShapeRotation() const;
  // Whether the world point lies inside the shape (rays never report such a collider).
  virtual bool ContainsPoint(const Vector3& world) const = 0;
  void ShapeChanged();

  void OnEnabled() override;
  void OnDisabled() override;

  template <class T>
  static void DescribeCommon(TypeBuilder<T>& t) {
    t.template Field<Vector3>("center", &T::center)
        .template Field<bool>("isTrigger", &T::isTrigger)
        .template Field<float>("friction", &T::friction)
        .template Field<float>("bounciness", &T::bounciness);
  }

 protected:
  // A new Bullet shape for the object's current scale, centred on the shape pose; partOfBody
  // says it goes into a moving body.
  virtual std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const = 0;
  // Wheels: seen by queries, never placed in Bullet, never colliding.
  virtual bool IsQueryProxy() const { return false; }
  // The shape point in object space, before scale.
  Vector3 ToShapeLocal(const Vector3& world) const;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  enum class Placement { None, Part, Standalone };

  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // standalone only
  RigidBody* attached_ = nullptr;
  Placement placement_ = Placement::None;
  PhysicsWorld* world_ = nullptr;
  std::uint64_t id_ = 0;  // registration order: keeps callback order deterministic
  int partIndex_ = -1;    // child index in the body's compound shape
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  bool shapeDirty_ = true;
};

}  // namespace redline
