/*
 * Loads a listener from scene JSON and later calls the method it names. Loading resolves the
 * component type and method through the type registry, then checks the argument against the kind
 * that method takes, so mismatches are reported at load time. Invoke looks up the target object
 * and its component afresh on each call, using the type and method info found at loading.
 */
#include "ui/SceneListener.h"

#include <nlohmann/json.hpp>

#include "core/ErrorReporting.h"
#include "core/Reflection.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace redline {
namespace {

// Integers must be tested before numbers in general, because is_number is true for them too. Null
// and arrays come out as None.
ArgumentKind KindOfJson(const nlohmann::json& v) {
  if (v.is_boolean()) return ArgumentKind::Bool;
  if (v.is_number_integer()) return ArgumentKind::Int;
  if (v.is_number()) return ArgumentKind::Float;
  if (v.is_string()) return ArgumentKind::String;
  if (v.is_object()) return ArgumentKind::Object;
  return ArgumentKind::None;
}

const char* KindName(ArgumentKind k) {
  switch (k) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Bool: return "a bool";
    case ArgumentKind::Int: return "an int";
    case ArgumentKind::Float: return "a float";
    case ArgumentKind::String: return "a string";
    case ArgumentKind::Object: return "an object reference";
  }
  return "?";
}

// The argument as the method takes it; a missing one is the kind's default.
void ReadArgument(const nlohmann::json* v, ArgumentKind kind, SceneListener& out, LoadContext& ctx) {
  if (kind == ArgumentKind::None) {
    if (v && !v->is_null()) ctx.Fail(out.method + " takes no argument");
    out.argument = std::monostate{};
    return;
  }
  // An explicit null counts as missing and gives the default: false, 0, an empty string or an
  // unset reference.
  const bool given = v && !v->is_null();
  if (given) {
    const ArgumentKind found = KindOfJson(*v);
    // A whole number may stand for a float, as in 2 for 2.0, but 2.0 is refused where an int is
    // expected.
    const bool ok = found == kind || (kind == ArgumentKind::Float && found == ArgumentKind::Int);
    if (!ok) ctx.Fail(out.method + " takes " + KindName(kind) + ", not " + KindName(found));
  }
  ctx.Push("arg");
  switch (kind) {
    case ArgumentKind::Bool: {
      bool b = false;
      if (given) ReadJsonValue(*v, b, ctx);
      out.argument = b;
      break;
    }
    case ArgumentKind::Int: {
      int i = 0;
      if (given) ReadJsonValue(*v, i, ctx);
      out.argument = i;
      break;
    }
    case ArgumentKind::Float: {
      float f = 0.0f;
      if (given) ReadJsonValue(*v, f, ctx);
      out.argument = f;
      break;
    }
    case ArgumentKind::String: {
      std::string s;
      if (given) ReadJsonValue(*v, s, ctx);
      out.argument = s;
      break;
    }
    case ArgumentKind::Object: {
      // The variant must hold a reference before std::get, which throws when another alternative
      // is active.
      out.argument = Ref<SceneObject>();
      if (given) ReadJsonValue(*v, std::get<Ref<SceneObject>>(out.argument), ctx);
      break;
    }
    case ArgumentKind::None: break;
  }
  ctx.Pop();
}

}  // namespace

void ReadJsonValue(const nlohmann::json& v, SceneListener& out, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected {\"target\", \"component\", \"method\", \"arg\"}");
  // The keys are checked up front because operator[] on a const json object requires the key to
  // exist.
  for (const char* key : {"target", "component", "method"})
    if (!v.contains(key)) ctx.Fail(std::string("listener without \"") + key + "\"");
  ctx.Push("component");
  ReadJsonValue(v["component"], out.component, ctx);
  ctx.Pop();
  ctx.Push("method");
  ReadJsonValue(v["method"], out.method, ctx);
  ctx.Pop();

  ArgumentKind kind = ArgumentKind::None;
  if (out.component == SceneListener::kObjectType) {
    // SceneObject is handled apart from the registry. This branch leaves out.type alone, and
    // Invoke takes a null type to mean SetActive on the object itself.
    if (out.method != "SetActive") ctx.Fail("SceneObject has no bindable method '" + out.method + "'");
    kind = ArgumentKind::Bool;
  } else {
    out.type = TypeRegistry::Global().Find(out.component);
    if (!out.type || out.type->kind != TypeInfo::Kind::Component) ctx.Fail("unknown component type '" + out.component + "'");
    out.methodInfo = out.type->FindMethod(out.method);
    if (!out.methodInfo) ctx.Fail(out.component + " has no bindable method '" + out.method + "'");
    kind = out.methodInfo->argument;
  }
  // Comes after the method lookup, which supplies the kind to check against and the name used in
  // error messages.
  ReadArgument(v.contains("arg") ? &v["arg"] : nullptr, kind, out, ctx);

  ctx.Push("target");
  ReadJsonValue(v["target"], out.target, ctx);
  ctx.Pop();
}

// Returns false when the target is gone, lacks the component or has no resolved method; true means
// the call was attempted.
bool SceneListener::Invoke() const {
  SceneObject* object = target.Get();
  if (!object) return false;
  if (!type) {
    const bool* on = std::get_if<bool>(&argument);
    RunGuarded(nullptr, "SceneObject.SetActive", [&] { object->SetActive(on && *on); });
    return true;
  }
  Component* c = object->FindComponent(*type);
  if (!c || !methodInfo) return false;
  // Holds the component for the length of the call, in case the method leads to its own removal.
  std::shared_ptr<Component> keep = c->shared_from_this();
  RunGuarded(c, methodInfo->name.c_str(), [&] { methodInfo->call(*c, argument); });
  return true;
}

}  // namespace redline
