/*
 * Runs a Bullet dynamics world beneath the scene's bodies and colliders. Components are first
 * noted in plain lists, and Sync later builds or moves the matching Bullet objects, before a step
 * and before Raycast and OverlapSphere. A step feeds moves, impulses and forces in, simulates,
 * writes the poses back to the transforms, and compares the touching pairs with those of the step
 * before to produce enter, stay and exit callbacks. Wheels have no Bullet object: they simulate
 * before the step, cast their own ground rays, and are tested as spheres by the queries.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "core/Device.h"
#include "core/ErrorReporting.h"
#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"

namespace redline {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// Solid contacts count while the surfaces are this close; Bullet keeps points a little
// apart from the surface, so exact zero would flicker on resting objects.
constexpr float kContactSlop = 0.01f;
// Raycast cuts its length to this, so an infinite maxDistance still gives a finite end point for
// Bullet.
constexpr float kFarAway = 1e6f;

// For a collider's own object this is the body it rides on, which may be null. Objects tagged 0
// must be ruled out first, because their user pointer would be cast to a Collider.
RigidBody* BodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == bullet::kBodyTag) return static_cast<RigidBody*>(o->getUserPointer());
  return static_cast<Collider*>(o->getUserPointer())->AttachedBody();
}

// The tag is tested before the cast, since the user pointer of a body's object is a RigidBody.
Collider* StandaloneOf(const btCollisionObject* o) {
  return o->getUserIndex() == bullet::kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Null counts as not dynamic, so a collider without a body is treated like one on a kinematic
// body.
bool IsDynamic(const RigidBody* b) { return b && !b->IsKinematic(); }

// Which objects Bullet may pair: never two parts of the same body, and at least one side
// must belong to a body (static objects never meet each other).
class PairFilter : public btOverlapFilterCallback {
 public:
  // A trigger riding on a body gives the same BodyOf as the body's compound, so ba == bb rejects
  // that pair. Two static colliders both give null and fail the first half of the test.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return false;  // query objects
    const RigidBody* ba = BodyOf(a);
    const RigidBody* bb = BodyOf(b);
    return (ba || bb) && ba != bb;
  }
};

// Both poses change together. If the interpolation pose stayed behind, Bullet would read the jump
// as motion when it works out the velocity of a kinematic object.
void SetPose(btCollisionObject& o, const Vector3& p, const Quaternion& q) {
  o.setWorldTransform(Pose(p, q));
  o.setInterpolationWorldTransform(o.getWorldTransform());
}

}  // namespace

// The Bullet world keeps raw pointers to the other parts, so they must be built before it and
// destroyed after it; the declaration order of the members decides both.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(ToBt(gravity_));
  // Once a filter callback is set, Bullet asks it instead of comparing collision groups and masks.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (a device torn down oddly) must not call back.
  for (RigidBody* b : bodies_) {
    if (b->inWorld_) world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    // Does nothing for a collider without its own Bullet object, so parts and wheels need no test
    // here.
    RemoveStandalone(*c);
    c->world_ = nullptr;
  }
}

// The first call for a device creates the world and hands its ownership to the device; later calls
// find the same one.
PhysicsWorld& PhysicsWorld::Of(Device& device) {
  if (auto* w = device.FindSystem<PhysicsWorld>()) return *w;
  return device.AddSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet keeps a gravity value in each rigid body as well, so the bodies must take up the new
  // one.
  for (RigidBody* b : bodies_) b->ApplyFlags();
}

// Nothing to release here: the destructor detaches the components and takes their objects out of
// Bullet.
void PhysicsWorld::Shutdown(Device&) {}

// ---- registry ----

void PhysicsWorld::Add(RigidBody& body) {
  // Adding a body twice must not list it twice.
  if (body.world_ == this) return;
  body.world_ = this;
  bodies_.push_back(&body);
  const Transform& t = body.GetTransform();
  body.lastPosition_ = t.Position();
  body.lastRotation_ = t.Rotation();
  // Bullet puts a body's origin at its centre of mass, so the offset is rotated and added here and
  // subtracted again in AfterStep. An unrotated body at (0, 1, 0) with centre (0, -0.5, 0) gets
  // the Bullet origin (0, 0.5, 0).
  body.body_->setWorldTransform(Pose(body.lastPosition_ + body.lastRotation_ * body.centerOfMass_, body.lastRotation_));
  body.body_->setInterpolationWorldTransform(body.body_->getWorldTransform());
  body.partsDirty_ = true;
  // The body enters the Bullet world at the next Sync, when RebuildBody has gathered its
  // colliders.
  structureDirty_ = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
  if (body.world_ != this) return;
  if (body.inWorld_) world_->removeRigidBody(body.body_.get());
  body.inWorld_ = false;
  body.world_ = nullptr;
  std::erase(bodies_, &body);
  while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
  body.parts_.clear();
  for (Collider* c : colliders_) {
    if (c->attached_ != &body) continue;
    if (c->placement_ == Collider::Placement::Standalone) RemoveStandalone(*c);
    c->attached_ = nullptr;
    // None differs from both placements PlaceColliders can choose, so a solid or trigger collider
    // gets a new shape and place there, whether or not another body takes it over.
    c->placement_ = Collider::Placement::None;
  }
  structureDirty_ = true;
}

void PhysicsWorld::Add(Collider& c) {
  if (c.world_ == this) return;
  c.world_ = this;
  // Ids grow in order of registration. They key the contact pairs and sort the OverlapSphere
  // results; a collider that leaves and comes back gets a new one.
  c.id_ = nextId_++;
  c.placement_ = Collider::Placement::None;
  c.attached_ = nullptr;
  colliders_.push_back(&c);
  if (auto* w = dynamic_cast<WheelCollider*>(&c)) wheels_.push_back(w);
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this) return;
  // Taking the collider out of Bullet comes before the fields are cleared, since RemoveFromBody
  // reads attached_.
  if (c.placement_ == Collider::Placement::Standalone) RemoveStandalone(c);
  if (c.placement_ == Collider::Placement::Part) RemoveFromBody(c);
  c.placement_ = Collider::Placement::None;
  c.attached_ = nullptr;
  c.world_ = nullptr;
  std::erase(colliders_, &c);
  // For a collider that is not a wheel the cast gives null, which matches no entry.
  std::erase(wheels_, static_cast<WheelCollider*>(dynamic_cast<WheelCollider*>(&c)));
  // With its pairs dropped, a removed collider causes no exit callbacks at the next step.
  std::erase_if(pairs_, [&](const auto& p) { return p.first.first == c.id_ || p.first.second == c.id_; });
  structureDirty_ = true;
}

// Leaves the whole body out of the Bullet world until RebuildBody puts the remaining parts back.
// That happens in PlaceColliders, so a caller outside it must also set structureDirty_, as Remove
// does.
void PhysicsWorld::RemoveFromBody(Collider& c) {
  // The shape may be freed before the next rebuild: take the body apart now.
  RigidBody& body = *c.attached_;
  if (body.inWorld_) world_->removeRigidBody(body.body_.get());
  body.inWorld_ = false;
  while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
  body.parts_.clear();
  body.partsDirty_ = true;
}

void PhysicsWorld::AddStandalone(Collider& c) {
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setUserIndex(bullet::kColliderTag);
  // A collider under a body moves with it and is marked kinematic; one without a body is static.
  int flags = c.attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still finds contacts for such an object but does not push anything apart.
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Bullet skips pairs in which both sides sleep. An object that stays active keeps being tested
  // against a sleeping body.
  o.setActivationState(DISABLE_DEACTIVATION);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  c.lastPosition_ = c.ShapePosition();
  c.lastRotation_ = c.ShapeRotation();
  SetPose(o, c.lastPosition_, c.lastRotation_);
  world_->addCollisionObject(&o);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  if (!c.object_) return;
  // Bullet holds a raw pointer to the object, so it must leave the world before it is freed.
  world_->removeCollisionObject(c.object_.get());
  c.object_.reset();
}

void PhysicsWorld::Sync() {
  // Placement goes first: it creates the objects and the last poses that FollowMovedObjects
  // compares.
  if (structureDirty_) PlaceColliders();
  FollowMovedObjects();
}

void PhysicsWorld::PlaceColliders() {
  // Cleared before the work, so that a mark set during the pass is kept for the next Sync.
  structureDirty_ = false;
  for (RigidBody* b : bodies_) b->wheelCount_ = 0;
  for (Collider* c : colliders_) {
    RigidBody* want = nullptr;
    // The search starts at the collider's own object and climbs, so the nearest body registered
    // with this world wins. Bodies that belong to no world or another one are passed over.
    for (const SceneObject* o = &c->Object(); o && !want; o = o->Parent())
      for (RigidBody* b : o->GetComponents<RigidBody>())
        if (b->world_ == this) {
          want = b;
          break;
        }
    if (c->IsQueryProxy()) {
      // Wheels stay out of Bullet: the queries test them on their own (see QueryProxies).
      c->attached_ = want;
      c->shapeDirty_ = false;
      if (want) ++want->wheelCount_;
      continue;
    }
    // A trigger stays an object of its own even under a body: the no-response flag covers a whole
    // Bullet object and would switch off the body's solid parts too.
    const auto placement = (c->isTrigger || !want) ? Collider::Placement::Standalone : Collider::Placement::Part;
    if (want != c->attached_ || placement != c->placement_ || c->shapeDirty_) {
      // The old placement is undone before shape_ is replaced, because the compound or the
      // standalone object still points at the old shape.
      if (c->placement_ == Collider::Placement::Part && c->attached_) RemoveFromBody(*c);
      if (c->placement_ == Collider::Placement::Standalone) RemoveStandalone(*c);
      c->attached_ = want;
      c->placement_ = placement;
      c->shape_ = c->BuildShape(placement == Collider::Placement::Part);
      c->shapeDirty_ = false;
      if (placement == Collider::Placement::Part) {
        want->partsDirty_ = true;
      } else {
        AddStandalone(*c);
      }
    }
  }
  // The second test catches new bodies and those that were just taken apart.
  for (RigidBody* b : bodies_)
    if (b->partsDirty_ || !b->inWorld_) RebuildBody(*b);
}

// Refills the compound from scratch. Child shapes and parts_ must be added in the same order,
// since ColliderOf uses Bullet's child index to look up parts_.
void PhysicsWorld::RebuildBody(RigidBody& body) {
  // Bullet caches the bounds of a body in the world, so the body stays out while its shape
  // changes.
  if (body.inWorld_) world_->removeRigidBody(body.body_.get());
  btCompoundShape& compound = *body.compound_;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  body.parts_.clear();

  const Transform& t = body.GetTransform();
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  const Quaternion inverse = rotation.Inverse();
  for (Collider* c : colliders_) {
    if (c->attached_ != &body || c->placement_ != Collider::Placement::Part) continue;
    // Child poses are relative to the centre of mass, not to the object's position. For an
    // unrotated body at (10, 0, 0) with centre (0, 0.5, 0), a shape at (11, 0, 0) lands at (1,
    // -0.5, 0).
    const Vector3 local = inverse * (c->ShapePosition() - position) - body.centerOfMass_;
    compound.addChildShape(Pose(local, inverse * c->ShapeRotation()), c->shape_.get());
    c->partIndex_ = static_cast<int>(body.parts_.size());
    body.parts_.push_back(c);
  }
  btRigidBody& rb = *body.body_;
  // A Bullet body has one friction and one restitution, so the first part speaks for all of them.
  // A body without parts keeps its earlier values.
  if (!body.parts_.empty()) {
    rb.setFriction(body.parts_.front()->friction);
    rb.setRestitution(body.parts_.front()->bounciness);
  }
  // Keep the velocities: only the frame moves with a new centre of mass.
  rb.setWorldTransform(Pose(position + rotation * body.centerOfMass_, rotation));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  body.lastPosition_ = position;
  body.lastRotation_ = rotation;
  // Flags and mass come before addRigidBody, because Bullet decides at that moment whether to list
  // the body among the moving ones.
  body.ApplyFlags();
  body.UpdateMassProperties();
  world_->addRigidBody(&rb);
  body.ApplyFlags();  // adding resets the gravity of bodies without the flag
  body.inWorld_ = true;
  body.partsDirty_ = false;
}

void PhysicsWorld::FollowMovedObjects() {
  for (RigidBody* b : bodies_) {
    if (!b->inWorld_) continue;
    const Transform& t = b->GetTransform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    // An exact comparison works because the last pose is recorded whenever this class places the
    // body or writes its transform, so a difference means that other code moved it.
    if (p == b->lastPosition_ && q == b->lastRotation_) continue;
    // Moved by code: a teleport that keeps the velocities.
    SetPose(*b->body_, p + q * b->centerOfMass_, q);
    // Without fresh bounds, a ray cast before the next step would look for the body at its old
    // place.
    world_->updateSingleAabb(b->body_.get());
    b->lastPosition_ = p;
    b->lastRotation_ = q;
  }
  for (Collider* c : colliders_) {
    // Parts have no object of their own; they move with their body's compound.
    if (!c->object_) continue;
    const Vector3 p = c->ShapePosition();
    const Quaternion q = c->ShapeRotation();
    if (p == c->lastPosition_ && q == c->lastRotation_) continue;
    SetPose(*c->object_, p, q);
    world_->updateSingleAabb(c->object_.get());
    c->lastPosition_ = p;
    c->lastRotation_ = q;
  }
}

// ---- stepping ----

void PhysicsWorld::SimulatePhysics(Device&, float step) {
  // A zero or negative step would also divide by zero or run backwards in the velocity
  // calculations.
  if (step <= 0.0f) return;
  Sync();
  BeforeStep(step);
  // The fixed step equals the time passed, so Bullet runs exactly one substep: 0.02 seconds give
  // one substep of 0.02, with nothing left over to interpolate.
  world_->stepSimulation(step, 1, step);
  ++steps_;
  AfterStep();
  CollectPairs(step);
}

// Turns what game code has queued on the bodies since the last step into Bullet state, then lets
// the wheels act and records the velocities. The order matters, as each stage reads the result of
// the one before.
void PhysicsWorld::BeforeStep(float dt) {
  for (RigidBody* b : bodies_) {
    if (!b->inWorld_) continue;
    btRigidBody& rb = *b->body_;
    if (b->hasMovePosition_ || b->hasMoveRotation_) {
      const btTransform from = rb.getWorldTransform();
      // A move may set just the position or just the rotation; the other half keeps the last known
      // pose.
      const Quaternion q = b->hasMoveRotation_ ? b->moveRotation_ : b->lastRotation_;
      const Vector3 p = b->hasMovePosition_ ? b->movePosition_ : b->lastPosition_;
      const btTransform to = Pose(p + q * b->centerOfMass_, q);
      if (b->kinematic_) {
        // Bullet works out the same velocities from the interpolation pose at the step.
        btVector3 linear, angular;
        // A kinematic body needs a velocity as well as a pose, or it would not carry along or push
        // what it touches. Moving 0.1 units in 0.02 seconds gives 5 units per second.
        btTransformUtil::calculateVelocity(from, to, dt, linear, angular);
        rb.setWorldTransform(to);
        rb.setLinearVelocity(linear);
        rb.setAngularVelocity(angular);
      } else {
        // A dynamic body simply jumps to the target and keeps the velocity it had.
        rb.setWorldTransform(to);
        rb.setInterpolationWorldTransform(to);
      }
      b->hasMovePosition_ = b->hasMoveRotation_ = false;
    } else if (b->kinematic_) {
      // Without this, a kinematic body would keep the velocity of its last move and go on
      // drifting.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (!b->kinematic_) {
      // The impulse acts at once as a velocity change of impulse / mass. Drag then divides, so
      // even a large value slows the body without reversing it. At rest with mass 2, impulse 10,
      // drag 1 and dt 0.02, the speed becomes 5 / 1.02, about 4.9.
      const btVector3 v = (rb.getLinearVelocity() + ToBt(b->pendingImpulse_) / b->mass_) / (1.0f + b->drag * dt);
      rb.setLinearVelocity(v);
      rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b->angularDrag * dt));
      rb.applyCentralForce(ToBt(b->pendingForce_));
    }
    // Cleared for kinematic bodies too, so a push queued on one does not take effect once it turns
    // dynamic.
    b->pendingForce_ = b->pendingImpulse_ = Vector3::Zero();
  }
  // Wheels run after impulses and drag, so the body velocities they read already include both.
  for (WheelCollider* w : wheels_) RunGuarded(w, "WheelCollider.Simulate", [&] { w->Simulate(*this, dt); });
  // The solver changes velocities during the step, so CollectPairs needs this copy to report how
  // fast two bodies met.
  for (RigidBody* b : bodies_) b->velocityBeforeStep_ = FromBt(b->body_->getLinearVelocity());
}

void PhysicsWorld::AfterStep() {
  for (RigidBody* b : bodies_) {
    if (!b->inWorld_) continue;
    const btTransform& tr = b->body_->getWorldTransform();
    const Quaternion q = FromBt(tr.getRotation()).Normalized();
    // Undoes the centre of mass offset, from Bullet's origin back to the object's position.
    const Vector3 p = FromBt(tr.getOrigin()) - q * b->centerOfMass_;
    Transform& t = b->GetTransform();
    t.SetPositionAndRotation(p, q);
    // Read back instead of reusing p and q: if the transform rounds what it is given, the exact
    // comparison in FollowMovedObjects would take the difference for a move by code.
    b->lastPosition_ = t.Position();
    b->lastRotation_ = t.Rotation();
  }
  // Triggers and wheels that ride on bodies follow them for the queries of this frame.
  FollowMovedObjects();
}

// Finds the collider behind a Bullet object, or null when there is no match, which the callers
// must handle. The index matters just for a body with several parts.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (Collider* c = StandaloneOf(o)) return c;
  if (o->getUserIndex() != bullet::kBodyTag) return nullptr;
  const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
  // With one part the index is ignored, as Bullet may report -1 or a triangle number there.
  if (b->parts_.size() == 1) return b->parts_.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(b->parts_.size())) return nullptr;
  return b->parts_[childIndex];
}

void PhysicsWorld::CollectPairs(float) {
  // The map is ordered by id pair, so events do not depend on the order of Bullet's manifolds.
  std::map<PairKey, PairState> now;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      // Triggers need a real touch, while solids may be up to the slop apart: a gap of 0.005
      // counts for two solids but not for a trigger.
      if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      // Solid contacts are reported when at least one side can be pushed, so a kinematic body on
      // static ground stays silent.
      if (!trigger && !IsDynamic(c0->attached_) && !IsDynamic(c1->attached_)) continue;
      // The lower id becomes a, so a pair has one key whichever way round Bullet lists it. The
      // normal turns with the swap and ends up pointing from b towards a.
      const bool swap = c0->id_ > c1->id_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      // Bullet's normal points from body1 towards body0.
      const Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      // Further points and manifolds of the same pair join this entry; its references and relative
      // velocity are filled in once.
      auto [it, fresh] = now.try_emplace({a->id_, b->id_});
      PairState& s = it->second;
      if (fresh) {
        s.a = Ref<Collider>::FromRaw(a);
        s.b = Ref<Collider>::FromRaw(b);
        s.trigger = trigger;
        const Vector3 va = a->attached_ ? a->attached_->velocityBeforeStep_ : Vector3::Zero();
        const Vector3 vb = b->attached_ ? b->attached_->velocityBeforeStep_ : Vector3::Zero();
        s.relativeVelocity = va - vb;
      }
      if (!trigger)
        s.points.push_back({(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f, normal,
                            pt.getDistance()});
    }
  }
  std::vector<Event> events;
  for (auto& [key, s] : now) {
    auto old = pairs_.find(key);
    if (s.trigger) {
      // A trigger pair that was already there adds no event, as triggers have no stay callback.
      if (old == pairs_.end()) events.push_back({Event::TriggerEnter, s});
    } else {
      events.push_back({old == pairs_.end() ? Event::ContactEnter : Event::ContactStay, s});
    }
  }
  // What is left in the old map but missing from the new one has ended. The event reuses the state
  // stored at the last touch, without its contact points, which no longer hold.
  for (auto& [key, s] : pairs_) {
    if (now.count(key)) continue;
    PairState ended = s;
    ended.points.clear();
    events.push_back({s.trigger ? Event::TriggerExit : Event::ContactExit, std::move(ended)});
  }
  // Stored before the callbacks run, so a collider removed in a callback also has its pairs erased
  // from the map that the next step compares with.
  pairs_ = std::move(now);
  Deliver(events);
}

// ---- delivery ----

namespace {

template <class F>
void DeliverToObjects(Collider& self, const char* callback, F&& call) {
  SceneObject* receivers[2] = {&self.Object(), nullptr};
  // The body's object hears about it too, unless it is the collider's own object, which would then
  // get the callback twice.
  if (RigidBody* b = self.AttachedBody(); b && &b->Object() != receivers[0]) receivers[1] = &b->Object();
  for (SceneObject* receiver : receivers) {
    if (!receiver || receiver->IsDestroyRequested()) continue;
    const auto components = receiver->Components();  // callbacks may add or remove components
    for (const auto& c : components) {
      // Tested right before each call, since an earlier callback may have switched this component
      // off.
      if (!c->IsActiveAndEnabled()) continue;
      RunGuarded(c.get(), callback, [&] { call(*c); });
    }
  }
}

Contact MakeContact(Collider& self, Collider& other, const Vector3& relativeVelocity, std::vector<ContactPoint> points) {
  Contact c;
  c.thisCollider = Ref<Collider>::FromRaw(&self);
  c.collider = Ref<Collider>::FromRaw(&other);
  RigidBody* body = other.AttachedBody();
  c.otherBody = Ref<RigidBody>::FromRaw(body);
  // Reports the object that carries the body, if there is one: touching a child collider of a car
  // gives the car's object, not the child.
  c.otherObject = body ? body->Object().Handle() : other.Object().Handle();
  c.relativeVelocity = relativeVelocity;
  c.contacts = std::move(points);
  return c;
}

void DeliverContactTo(PhysicsWorld::Phase phase, Collider& self, Collider& other, const Contact& contact) {
  (void)other;
  switch (phase) {
    case PhysicsWorld::Phase::Enter:
      DeliverToObjects(self, "OnContactEnter", [&](Component& c) { c.OnContactEnter(contact); });
      break;
    case PhysicsWorld::Phase::Stay:
      DeliverToObjects(self, "OnContactStay", [&](Component& c) { c.OnContactStay(contact); });
      break;
    case PhysicsWorld::Phase::Exit:
      DeliverToObjects(self, "OnContactExit", [&](Component& c) { c.OnContactExit(contact); });
      break;
  }
}

// Any phase but Exit arrives as an enter, so a caller must not pass Stay.
void DeliverTriggerTo(PhysicsWorld::Phase phase, Collider& self, Collider& other) {
  if (phase == PhysicsWorld::Phase::Exit) {
    DeliverToObjects(self, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
  } else {
    DeliverToObjects(self, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
  }
}

// Takes its points by value, so the event's own copy keeps its normals for the other side.
std::vector<ContactPoint> Flipped(std::vector<ContactPoint> points) {
  for (auto& p : points) p.normal = -p.normal;
  return points;
}

}  // namespace

void PhysicsWorld::Deliver(const std::vector<Event>& events) {
  for (const Event& e : events) {
    // References are resolved for each event, because a callback for an earlier one may have
    // destroyed a collider. If either is gone, neither side is told.
    Collider* a = e.pair.a.Get();
    Collider* b = e.pair.b.Get();
    if (!a || !b) continue;
    switch (e.kind) {
      case Event::ContactEnter:
      case Event::ContactStay:
      case Event::ContactExit: {
        const Phase phase = e.kind == Event::ContactEnter ? Phase::Enter
                            : e.kind == Event::ContactStay ? Phase::Stay
                                                           : Phase::Exit;
        DeliverContactTo(phase, *a, *b, MakeContact(*a, *b, e.pair.relativeVelocity, e.pair.points));
        // The second side sees the same contact mirrored. If a moves at (3, 0, 0) towards a
        // resting b, a receives (3, 0, 0) and b receives (-3, 0, 0).
        DeliverContactTo(phase, *b, *a, MakeContact(*b, *a, -e.pair.relativeVelocity, Flipped(e.pair.points)));
        break;
      }
      case Event::TriggerEnter:
      case Event::TriggerExit: {
        const Phase phase = e.kind == Event::TriggerEnter ? Phase::Enter : Phase::Exit;
        DeliverTriggerTo(phase, *a, *b);
        DeliverTriggerTo(phase, *b, *a);
        break;
      }
    }
  }
}

// Tells the receiver's side alone and passes the velocity and points on unchanged, so the caller
// must give them as the receiver sees them.
void PhysicsWorld::DeliverContact(Phase phase, Collider& receiver, Collider& other, const Vector3& relativeVelocity,
                                  std::vector<ContactPoint> points) {
  DeliverContactTo(phase, receiver, other, MakeContact(receiver, other, relativeVelocity, std::move(points)));
}

void PhysicsWorld::DeliverTrigger(Phase phase, Collider& receiver, Collider& other) {
  DeliverTriggerTo(phase, receiver, other);
}

// ---- queries ----

bool PhysicsWorld::PassesQuery(const Collider& c, LayerMask mask, TriggerMode triggers) const {
  if (!mask.Contains(c.Object().Layer())) return false;
  if (!c.isTrigger) return true;
  // An explicit mode overrides the world's queriesHitTriggers setting; UseDefault follows it.
  return triggers == TriggerMode::Include || (triggers == TriggerMode::UseDefault && queriesHitTriggers);
}

namespace {

// The child is the index Bullet reports for a compound part or triangle, or -1 without one. The
// fraction runs from 0 at the start of the ray to 1 at its end.
struct RayHitRecord {
  const btCollisionObject* object;
  int child;
  float fraction;
  btVector3 normal;
};

// Every hit along the ray; the caller filters and picks the nearest.
struct AllRayHits : btCollisionWorld::RayResultCallback {
  std::vector<RayHitRecord> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n});
    m_collisionObject = r.m_collisionObject;
    return 1.0f;  // keep looking: a nearer hit may be one we filter out
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, TriggerMode triggers) {
  const Vector3 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused as well.
  if (dir == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
  const float length = std::min(maxDistance, kFarAway);
  Sync();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  AllRayHits cb;
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on boxes, not within the margin
  world_->rayTest(from, to, cb);
  Collider* best = nullptr;
  float bestDistance = length;
  Vector3 bestNormal;
  for (const RayHitRecord& r : cb.hits) {
    Collider* c = ColliderOf(r.object, r.child);
    const float distance = r.fraction * length;
    // A collider around the origin does not count as a hit. The mask and trigger filter must run
    // here, before a hit may shorten bestDistance, or a filtered collider could hide a valid one
    // behind it.
    if (!c || distance > bestDistance || !PassesQuery(*c, mask, triggers) || c->ContainsPoint(origin)) continue;
    best = c;
    bestDistance = distance;
    bestNormal = FromBt(r.normal);
  }
  for (WheelCollider* w : wheels_) {
    if (!PassesQuery(*w, mask, triggers) || w->ContainsPoint(origin)) continue;
    // The wheel's sphere, from outside (a ray starting inside it is skipped above).
    const Vector3 centre = w->ShapePosition();
    const Vector3 m = origin - centre;
    const float b = Vector3::Dot(m, dir);
    // With dir of length 1, b is negative when the centre lies ahead, and a negative disc means a
    // miss. From 5 units away, straight at a wheel of radius 1, b is -5, disc is 25 - 24 = 1 and
    // the distance is 5 - 1 = 4.
    const float disc = b * b - (m.SqrMagnitude() - w->radius * w->radius);
    if (b > 0.0f || disc < 0.0f) continue;
    const float distance = std::max(0.0f, -b - std::sqrt(disc));
    if (distance > bestDistance) continue;
    best = w;
    bestDistance = distance;
    bestNormal = origin + dir * distance - centre;
  }
  // On a miss, hit keeps whatever the caller had in it.
  if (!best) return false;
  hit.distance = bestDistance;
  hit.point = origin + dir * bestDistance;
  hit.normal = bestNormal.Normalized();
  hit.collider = best;
  hit.body = best->AttachedBody();
  return true;
}

namespace {

struct SphereContacts : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query = nullptr;
  std::vector<std::pair<const btCollisionObject*, int>> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are close but still apart; those are no overlap.
    if (cp.getDistance() > 0.0f) return 0;
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    // The wrapper's index names the child of a compound. When it is unset, the index reported for
    // the same side takes its place.
    const int index = other->m_index >= 0 ? other->m_index : (firstIsQuery ? index1 : index0);
    found.emplace_back(other->getCollisionObject(), index);
    return 0;
  }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, LayerMask mask,
                                                   TriggerMode triggers) {
  std::vector<Collider*> out;
  // Refuses negative and NaN radii; zero is allowed.
  if (!(radius >= 0.0f)) return out;
  Sync();
  // The small minimum lets a radius of zero work as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(Pose(centre, Quaternion::Identity()));
  SphereContacts cb;
  cb.query = &query;
  world_->contactTest(&query, cb);
  for (const auto& [object, index] : cb.found) {
    Collider* c = ColliderOf(object, index);
    if (!c || !PassesQuery(*c, mask, triggers)) continue;
    // Bullet may report several points on one collider, which must appear once in the result.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  for (WheelCollider* w : wheels_) {
    // Two spheres touch when their centres are no farther apart than both radii together. Radius 2
    // and a wheel of 0.5 give 2.5, compared as a square, 6.25.
    const float reach = radius + w->radius;
    if (PassesQuery(*w, mask, triggers) && (w->ShapePosition() - centre).SqrMagnitude() <= reach * reach)
      out.push_back(w);
  }
  // Sorting by id gives the order of registration, independent of how Bullet walks its objects.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
  return out;
}

namespace {

// The nearest solid ground for a wheel: not its own car, not a trigger. Bullet's broadphase
// finds the candidates; boxes and spheres, which most ground is, are cut exactly here, since
// Bullet's ray test runs a GJK cast for them, which cost more than the rest of a car's step.
// Any other shape goes through Bullet's own test.
class WheelRay : public btBroadphaseRayCallback {
 public:
  // Prepares the inverse direction, signs and length that Bullet's broadphase reads while walking
  // its tree. The two points must differ, or there is no direction to normalise.
  WheelRay(const btVector3& from, const btVector3& to, const RigidBody* own) : from_(from), to_(to), own_(own) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge value instead of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  // Fraction along the ray, 2 while nothing was hit.
  RayHitRecord best{nullptr, -1, 2.0f, btVector3(0, 1, 0)};

  // Candidates do not arrive sorted by distance, so each one is cut and Keep holds the nearest.
  // Returning true lets the walk go on.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!IsGround(o)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // The loop index is passed on as the child, so that ColliderOf can find the part that was
      // hit.
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Cut(o, i, compound->getChildShape(i), pose * compound->getChildTransform(i));
    } else {
      Cut(o, -1, shape, pose);
    }
    return true;
  }

 private:
  // The wheel's own body is left out by its pointer, and solid colliders riding on it by their
  // attached body. Without an own body, all solid objects count.
  bool IsGround(const btCollisionObject* o) const {
    if (o->getUserIndex() == bullet::kBodyTag) return o->getUserPointer() != own_;
    const Collider* c = StandaloneOf(o);
    return c && !c->isTrigger && (!own_ || c->AttachedBody() != own_);
  }
  // Hits outside the ray are dropped, and of two at equal distance the first stays. The starting
  // value of 2 lets a hit at exactly 1 through.
  void Keep(const btCollisionObject* o, int child, float fraction, const btVector3& normal) {
    if (fraction < 0.0f || fraction > 1.0f || fraction >= best.fraction) return;
    best = {o, child, fraction, normal};
  }
  void Cut(const btCollisionObject* o, int child, const btCollisionShape* shape, const btTransform& pose) {
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        CutBox(o, child, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), pose);
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        CutSphere(o, child, static_cast<const btSphereShape*>(shape)->getRadius(), pose.getOrigin());
        break;
      default:
        CutWithBullet(o, child, shape, pose);
    }
  }
  // Slabs in the box's frame. A ray starting inside meets it at once, against its direction.
  void CutBox(const btCollisionObject* o, int child, const btVector3& half, const btTransform& pose) {
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse * from_;
    // The direction is not normalised, so the values computed below are fractions of the ray, as
    // Keep expects.
    const btVector3 d = inverse * to_ - a;
    float enter = 0.0f, exit = 1.0f;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to this pair of faces never crosses them: it either misses the box or this
      // axis sets no limit.
      if (std::abs(d[i]) < 1e-9f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      // With half 1, start 3 and direction -4 the crossings are 1 and 0.5. They are swapped, so
      // the ray enters at 0.5 through the +half face.
      float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      float s = -1.0f;  // entering through the -half face
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1.0f;
      }
      if (t0 > enter) {
        enter = t0;
        axis = i;
        side = s;
      }
      exit = std::min(exit, t1);
      // Leaving one pair of faces before entering another is a miss. As exit starts at 1, so is a
      // box beyond the end of the ray.
      if (enter > exit) return;
    }
    btVector3 normal = -(to_ - from_).normalized();
    // The axis stays -1 when the ray starts inside, and the reversed ray direction is kept as the
    // normal.
    if (axis >= 0) {
      btVector3 local(0, 0, 0);
      local[axis] = side;
      normal = pose.getBasis() * local;
    }
    Keep(o, child, enter, normal);
  }
  void CutSphere(const btCollisionObject* o, int child, float radius, const btVector3& centre) {
    const btVector3 d = to_ - from_;
    const btVector3 m = from_ - centre;
    const float aa = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    // The start lies inside or on the sphere, so the hit is immediate and faces back along the
    // ray.
    if (c <= 0.0f) {
      Keep(o, child, 0.0f, -d.normalized());
      return;
    }
    const float disc = b * b - aa * c;
    if (b > 0.0f || disc < 0.0f) return;
    // Gives the nearer crossing as a fraction. From 3 units above the centre, 4 units straight
    // down, with radius 1: aa is 16, b is -12, c is 8 and disc is 16, so t is (12 - 4) / 16 = 0.5.
    const float t = (-b - std::sqrt(disc)) / aa;
    Keep(o, child, t, (m + d * t).normalized());
  }
  void CutWithBullet(const btCollisionObject* o, int child, const btCollisionShape* shape, const btTransform& pose) {
    struct Nearest : btCollisionWorld::RayResultCallback {
      btTransform pose;
      float fraction = 2.0f;
      int part = -1;
      btVector3 normal;
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        fraction = m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal;
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
      }
    } cb;
    cb.pose = pose;
    // Starting from the best fraction so far lets Bullet discard anything farther away.
    cb.m_closestHitFraction = std::min(1.0f, best.fraction);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btTransform from(btQuaternion::getIdentity(), from_), to(btQuaternion::getIdentity(), to_);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), shape, pose, cb);
    // The fraction is still 2 if Bullet found nothing. A compound child index wins over Bullet's
    // own, because it is the one that leads to the collider.
    if (cb.fraction <= 1.0f) Keep(o, child >= 0 ? child : cb.part, cb.fraction, cb.normal.normalized());
  }

  btVector3 from_, to_;
  const RigidBody* own_;
};

}  // namespace

// Does not call Sync, so it sees the poses of the last one; SimulatePhysics syncs before the
// wheels run. Without ground in reach it returns false and leaves hit as it was.
bool PhysicsWorld::CastWheelRay(const Vector3& from, const Vector3& to, const RigidBody* ownBody, GroundHit& hit) const {
  WheelRay cb(ToBt(from), ToBt(to), ownBody);
  broadphase_->rayTest(ToBt(from), ToBt(to), cb);
  if (!cb.best.object) return false;
  // Fractions are scaled to the ray's length: 0.5 on a ray of 0.8 is a distance of 0.4.
  hit.distance = cb.best.fraction * Vector3::Distance(from, to);
  hit.point = from + (to - from) * cb.best.fraction;
  hit.normal = FromBt(cb.best.normal).Normalized();
  hit.collider = ColliderOf(cb.best.object, cb.best.child);
  // Null when the ground is a collider without a body.
  hit.body = BodyOf(cb.best.object);
  return true;
}

}  // namespace redline
