#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Ref.h"
#include "core/TypeInfo.h"

namespace redline {

class Collider;
class Device;
class RoutineHandle;
class Routine;
class SceneObject;
class Transform;
struct Contact;
template <class T>
class Task;

// A behaviour attached to a scene object. The engine calls the On... callbacks in the
// frame order of the device; an error thrown from any of them is logged with the class and
// callback, and the loop goes on with the next callback.
class Component : public Reflected, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Device& GetDevice() const;
  const std::string& TypeName() const { return GetType().name; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  Ref<T> Self() {
    return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
  }

  // Timed routines owned by this component. Starting one runs it up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls by the names the type registered as invokable; they run on game time.
  void Invoke(std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Runs a task to its end without awaiting it; a failure is logged as unhandled.
  void RunTask(Task<void> task);

  // Lifecycle. Public so the engine can tell at registration which ones a type overrides.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactExit(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

 private:
  friend class SceneObject;
  friend class SceneLoader;
  friend class World;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // creation callback delivered
  bool enableDelivered_ = false;
  bool started_ = false;      // first-frame callback delivered
  bool destroyed_ = false;    // removed; no further callbacks
  bool silenced_ = false;     // destroyed during its creation: no callbacks at all
  bool autoAdded_ = false;    // added as a required companion
  std::uint64_t order_ = 0;   // creation order across the world
  unsigned callbacks_ = 0;    // CallbackBits of its type, kept here for the frame loop
  std::size_t slot_ = 0;      // index in the world's component list
};

}  // namespace redline

// Declares a component type: its registered name and type information.
#define REDLINE_COMPONENT(Type)                                                                  \
 public:                                                                                         \
  static constexpr std::string_view kTypeName = #Type;                                           \
  const ::redline::TypeInfo& GetType() const override { return ::redline::TypeInfoOf<Type>(); } \
                                                                                                 \
 private:

#include "core/Reflection.h"
