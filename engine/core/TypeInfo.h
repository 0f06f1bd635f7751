#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Ref.h"

namespace redline {

class Component;
class DataAsset;
class LoadContext;
class SceneObject;
struct TypeInfo;

// Anything the scene format can create and fill: components, data assets and plain records.
class Reflected {
 public:
  virtual ~Reflected() = default;
  virtual const TypeInfo& GetType() const = 0;
};

// The constant argument of a listener set in scene data.
using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

enum class ArgumentKind { None, Bool, Int, Float, String, Object };

// Which frequent callbacks a component type overrides, so the loop skips the rest cheaply.
enum CallbackBits : unsigned {
  kCallsFrame = 1u << 0,
  kCallsAfterFrame = 1u << 1,
  kCallsPhysicsStep = 1u << 2,
};

struct FieldInfo {
  std::string name;
  std::function<void(void* target, const nlohmann::json& value, LoadContext& ctx)> read;
};

struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Reflected& target, const Argument& arg)> call;
};

// What the engine knows of a reflected type: built once per type by its Describe function.
struct TypeInfo {
  enum class Kind { Component, DataAsset, Record };

  std::string name;
  Kind kind = Kind::Record;
  unsigned callbacks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;                                  // bindable from scene listeners
  std::vector<std::pair<std::string, std::function<void(Reflected&)>>> invokables;  // delayed calls by name
  std::vector<const TypeInfo* (*)()> required;                      // companions added with a component
  std::function<std::shared_ptr<Component>()> createComponent;
  std::function<std::shared_ptr<DataAsset>()> createAsset;
  std::function<bool(const Component&)> isInstance;                 // dynamic type test for components

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const std::function<void(Reflected&)>* FindInvokable(std::string_view n) const;
};

template <class T>
const TypeInfo& TypeInfoOf();

}  // namespace redline
