/*
 * Maps type names to their descriptions under a mutex; lookups inside a description scan its lists
 * in order without locking, and a missing name gives null.
 */
#include "core/TypeRegistry.h"

namespace redline {

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const TypeInfo& info) {
  std::lock_guard lock(mutex_);
  // Only the address is kept, so info must outlive its entry; a later type with the same name
  // replaces the earlier one.
  types_[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::SceneComponents() const {
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> out;
  // Map order sorts the result by name; component types with an empty createComponent are left
  // out.
  for (const auto& [name, info] : types_)
    if (info->kind == TypeInfo::Kind::Component && info->createComponent) out.push_back(info);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const std::function<void(Reflected&)>* TypeInfo::FindInvokable(std::string_view n) const {
  // The result points into the vector, so adding invokables later can invalidate it.
  for (const auto& [name, fn] : invokables)
    if (name == n) return &fn;
  return nullptr;
}

}  // namespace redline
