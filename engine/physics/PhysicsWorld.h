#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/DeviceSystem.h"
#include "core/Ref.h"
#include "physics/Contact.h"
#include "physics/ForceMode.h"
#include "physics/LayerMask.h"
#include "physics/RaycastHit.h"
#include "physics/TriggerMode.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace redline {

class Collider;
class RigidBody;
class WheelCollider;

// A force or impulse a body received, for tests that spy on them.
struct ForceRecord {
  Ref<RigidBody> body;
  Vector3 force;
  ForceMode mode = ForceMode::Force;
  bool explosion = false;
};

// A wheel ray's ground hit.
struct GroundHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;
};

// The rigid-body world of one device, on Bullet. Each game physics step: impulses, drag and
// kinematic moves, then the wheels, then one Bullet step (stepSimulation(dt, 1, dt)), then
// the new poses go to the objects, and the contact and trigger callbacks queued from the
// step are delivered. Gravity is (0, -9.81, 0).
//
// Contacts go to the components (active and enabled) on each collider's object and on its
// attached body's object, when at least one side is a non-kinematic body. Triggers go both
// ways too and need a body on at least one side. A receiver whose object was asked to be
// destroyed gets none of the callbacks still queued. Pairs whose collider leaves the world
// (disabled, destroyed) end without an exit callback.
class PhysicsWorld : public DeviceSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The device's world, added on first use.
  static PhysicsWorld& Of(Device& device);

  Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  // Whether queries with TriggerMode::UseDefault report triggers (default: yes).
  bool queriesHitTriggers = true;

  // The nearest collider the ray meets within maxDistance, on a layer in the mask; never one
  // that contains the origin. The direction need not be unit length.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask = LayerMask::All(), TriggerMode triggers = TriggerMode::UseDefault);
  // Every collider touching the sphere, each once, in registration order.
  std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, LayerMask mask = LayerMask::All(),
                                       TriggerMode triggers = TriggerMode::UseDefault);

  // Test support: delivers a contact or trigger callback at once, as if the step had found
  // it, to the receiver collider's object and its body's object.
  enum class Phase { Enter, Stay, Exit };
  void DeliverContact(Phase phase, Collider& receiver, Collider& other, const Vector3& relativeVelocity,
                      std::vector<ContactPoint> points = {});
  void DeliverTrigger(Phase phase, Collider& receiver, Collider& other);
  // Test support: every AddForce and explosion from now on is logged.
  void RecordForces(bool on) { recordForces_ = on; }
  std::vector<ForceRecord>& RecordedForces() { return forceLog_; }

  int StepCount() const { return steps_; }

  void SimulatePhysics(Device& device, float step) override;
  void Shutdown(Device& device) override;

  // Used by the components.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void MarkDirty() { structureDirty_ = true; }
  void Log(const ForceRecord& record) {
    if (recordForces_) forceLog_.push_back(record);
  }
  // Places new and changed colliders and bodies, and follows objects moved by code.
  void Sync();
  bool CastWheelRay(const Vector3& from, const Vector3& to, const RigidBody* ownBody, GroundHit& hit) const;

 private:
  struct PairState {
    Ref<Collider> a, b;  // a registered before b
    bool trigger = false;
    Vector3 relativeVelocity;  // a's minus b's
    std::vector<ContactPoint> points;  // normals from b towards a
  };
  struct Event {
    enum Kind { ContactEnter, ContactStay, ContactExit, TriggerEnter, TriggerExit } kind;
    PairState pair;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void PlaceColliders();
  void RebuildBody(RigidBody& body);
  void AddStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  void RemoveFromBody(Collider& c);
  void FollowMovedObjects();
  void BeforeStep(float dt);
  void AfterStep();
  void CollectPairs(float dt);
  void Deliver(const std::vector<Event>& events);
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  bool PassesQuery(const Collider& c, LayerMask mask, TriggerMode triggers) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<WheelCollider*> wheels_;
  std::uint64_t nextId_ = 1;
  bool structureDirty_ = false;
  std::map<PairKey, PairState> pairs_;
  bool recordForces_ = false;
  std::vector<ForceRecord> forceLog_;
  int steps_ = 0;
};

}  // namespace redline
