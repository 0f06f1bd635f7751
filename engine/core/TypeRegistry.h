#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeInfo.h"

namespace redline {

// Type names the scene format may use. Filled once at start-up by each library's
// Register...Types function; read-only afterwards.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T>
  void Add() { Add(TypeInfoOf<T>()); }
  void Add(const TypeInfo& info);
  const TypeInfo* Find(std::string_view name) const;
  // The component types scene files can create, by name.
  std::vector<const TypeInfo*> SceneComponents() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

// Registers the engine core's own types.
void RegisterCoreTypes();

}  // namespace redline
