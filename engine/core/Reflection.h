#pragma once

// Type information for reflected types, and reading their fields from scene data.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Component.h"
#include "core/DataAsset.h"
#include "core/TypeInfo.h"
#include "core/math/Color.h"
#include "core/math/Curve.h"
#include "core/math/Gradient.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace redline {

class AssetStore;
class Template;

// State of one file being loaded: where in it we are (for error texts) and the references
// still to resolve once every object of the file exists.
class LoadContext {
 public:
  LoadContext(std::string file, AssetStore& assets) : file_(std::move(file)), assets_(assets) {}

  const std::string& File() const { return file_; }
  AssetStore& Assets() const { return assets_; }

  // Path segments like "objects[2]", "components[0]", "fields", "coins".
  void Push(std::string segment) { path_.push_back(std::move(segment)); }
  void Pop() { path_.pop_back(); }
  std::string Path() const;
  [[noreturn]] void Fail(const std::string& message) const;

  // Deferred resolution, run after every object of the file exists. The callback gets the
  // target; an unknown id fails the load with the path where the reference stood.
  void ResolveObject(const std::string& id, std::function<void(const std::shared_ptr<SceneObject>&)> done);
  void ResolveComponent(const std::string& id, const std::function<bool(const Component&)>& isInstance,
                        const std::string& expected, std::function<void(const std::shared_ptr<Component>&)> done);

  // Used by the loader.
  void DeclareObject(const std::string& id, std::shared_ptr<SceneObject> object);
  void DeclareComponent(const std::string& id, std::shared_ptr<Component> component);
  void ResolveAll();

 private:
  struct Pending {
    std::string path;
    std::function<void()> resolve;
  };
  std::string file_;
  AssetStore& assets_;
  std::vector<std::string> path_;
  std::vector<std::pair<std::string, std::shared_ptr<SceneObject>>> objects_;
  std::vector<std::pair<std::string, std::shared_ptr<Component>>> components_;
  std::vector<Pending> pending_;
  std::string resolvingPath_;
};

// Reads one field value from JSON. Specialise for new field types.
template <class M, class Enable = void>
struct FieldCodec;

void ReadJsonValue(const nlohmann::json& value, bool& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, int& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, std::int64_t& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, float& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, double& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, std::string& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, Vector2& out, LoadContext& ctx);
void ReadJsonValue(const nlohmann::json& value, Vector3& out, LoadContext& ctx);
// [x, y, z] as Euler degrees or [x, y, z, w].
void ReadJsonValue(const nlohmann::json& value, Quaternion& out, LoadContext& ctx);
// {"object": id} or null.
void ReadJsonValue(const nlohmann::json& value, Ref<SceneObject>& out, LoadContext& ctx);
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void ReadJsonValue(const nlohmann::json& value, Color& out, LoadContext& ctx);
// {"mode": "blend" | "fixed", "colorKeys": [{"color": c, "time": t}], "alphaKeys": [{"alpha": a, "time": t}]}
void ReadJsonValue(const nlohmann::json& value, Gradient& out, LoadContext& ctx);
// [[time, value, inTangent, outTangent], ...]; the tangents may be left out (0).
void ReadJsonValue(const nlohmann::json& value, Curve& out, LoadContext& ctx);

template <class M>
struct FieldCodec<M, std::void_t<decltype(ReadJsonValue(std::declval<const nlohmann::json&>(), std::declval<M&>(),
                                                        std::declval<LoadContext&>()))>> {
  static void Read(const nlohmann::json& v, M& out, LoadContext& ctx) { ReadJsonValue(v, out, ctx); }
};

// Enums are written as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& v, E& out, LoadContext& ctx) {
    int raw = 0;
    ReadJsonValue(v, raw, ctx);
    out = static_cast<E>(raw);
  }
};

template <class M>
struct FieldCodec<std::vector<M>> {
  static void Read(const nlohmann::json& v, std::vector<M>& out, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected an array");
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      FieldCodec<M>::Read(v[i], out[i], ctx);
      ctx.Pop();
    }
  }
};

// A reference to a component: {"component": id}, or {"object": id} for the first component of
// the type on that object; null for none.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const nlohmann::json& v, Ref<T>& out, LoadContext& ctx);
};

// A plain record: a JSON object of its fields.
template <class R>
  requires requires { R::kTypeName; } && (!std::is_base_of_v<Component, R>)
struct FieldCodec<R> {
  static void Read(const nlohmann::json& v, R& out, LoadContext& ctx);
};

void ReadFields(const TypeInfo& type, void* target, const nlohmann::json& fields, LoadContext& ctx);

// Builds a type's information; a type's static Describe(TypeBuilder<T>&) lists its fields,
// bindable methods, invokable methods and required companions.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info_.fields.push_back({std::move(name), [member](void* target, const nlohmann::json& v, LoadContext& ctx) {
                              FieldCodec<M>::Read(v, static_cast<T*>(target)->*member, ctx);
                            }});
    return *this;
  }

  // A method that listeners set in scene data may call, with no or one constant argument.
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), ArgumentKind::None,
                             [fn](Reflected& r, const Argument&) { (static_cast<T&>(r).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using Plain = std::remove_cvref_t<A>;
    info_.methods.push_back({std::move(name), KindOf<Plain>(), [fn](Reflected& r, const Argument& arg) {
                               (static_cast<T&>(r).*fn)(ArgumentAs<Plain>(arg));
                             }});
    return *this;
  }

  // A method that Invoke("Name", seconds) may call.
  TypeBuilder& Invokable(std::string name, void (T::*fn)()) {
    info_.invokables.emplace_back(std::move(name), [fn](Reflected& r) { (static_cast<T&>(r).*fn)(); });
    return *this;
  }

  // A companion added with the component when the object lacks one.
  template <class C>
  TypeBuilder& Requires() {
    info_.required.push_back(+[]() -> const TypeInfo* { return &TypeInfoOf<C>(); });
    return *this;
  }

 private:
  template <class A>
  static constexpr ArgumentKind KindOf() {
    if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::String;
    else if constexpr (std::is_same_v<A, Ref<SceneObject>>) return ArgumentKind::Object;
    else static_assert(sizeof(A) == 0, "unsupported listener argument type");
  }
  template <class A>
  static A ArgumentAs(const Argument& arg) {
    if (const A* a = std::get_if<A>(&arg)) return *a;
    return A{};
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = std::string(T::kTypeName);
    TypeBuilder<T> builder(i);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    if constexpr (std::is_base_of_v<Component, T>) {
      i.kind = TypeInfo::Kind::Component;
      if constexpr (!std::is_abstract_v<T>) i.createComponent = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
      i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) i.callbacks |= kCallsFrame;
      if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), decltype(&Component::OnAfterFrame)>)
        i.callbacks |= kCallsAfterFrame;
      if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
        i.callbacks |= kCallsPhysicsStep;
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
      i.kind = TypeInfo::Kind::DataAsset;
      if constexpr (!std::is_abstract_v<T>) i.createAsset = [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); };
    }
    return i;
  }();
  return info;
}

template <class T>
void FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Read(const nlohmann::json& v, Ref<T>& out,
                                                                              LoadContext& ctx) {
  out.Reset();
  if (v.is_null()) return;
  if (!v.is_object()) ctx.Fail("expected {\"component\": id} or {\"object\": id}");
  std::string id;
  if (v.contains("component")) {
    ReadJsonValue(v["component"], id, ctx);
  } else if (v.contains("object")) {
    ReadJsonValue(v["object"], id, ctx);
    id = "object:" + id;
  } else {
    ctx.Fail("expected {\"component\": id} or {\"object\": id}");
  }
  ctx.ResolveComponent(
      id, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::string(T::kTypeName),
      [&out](const std::shared_ptr<Component>& c) { out = Ref<T>(std::static_pointer_cast<T>(c)); });
}

template <class R>
  requires requires { R::kTypeName; } && (!std::is_base_of_v<Component, R>)
void FieldCodec<R>::Read(const nlohmann::json& v, R& out, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected an object of fields");
  ReadFields(TypeInfoOf<R>(), &out, v, ctx);
}

}  // namespace redline
