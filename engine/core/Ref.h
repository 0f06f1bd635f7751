#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "core/Errors.h"

namespace redline {

// A weak handle to an object or component. It tests as none once its target is destroyed;
// dereferencing none raises MissingReferenceError, which the frame loop logs.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.Weak()) {}

  static Ref FromRaw(T* raw);  // defined where T is complete (uses shared_from_this)

  T* Get() const { return target_.lock().get(); }
  bool IsSet() const { return !target_.expired(); }
  explicit operator bool() const { return IsSet(); }

  T& operator*() const { return *Checked(); }
  T* operator->() const { return Checked(); }

  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return !IsSet(); }
  bool operator==(const T* p) const { return Get() == p; }

  void Reset() { target_.reset(); }
  const std::weak_ptr<T>& Weak() const { return target_; }

 private:
  T* Checked() const {
    T* p = target_.lock().get();
    if (!p) throw MissingReferenceError(std::string("The reference to a ") + TypeLabel() + " is missing or destroyed");
    return p;
  }
  static const char* TypeLabel();

  std::weak_ptr<T> target_;
};

template <class T>
const char* Ref<T>::TypeLabel() {
  if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName.data();
  } else {
    return "object";
  }
}

}  // namespace redline
