/*
 * Turns scene and template JSON into object trees in two passes. The first pass builds objects and
 * components depth-first, writes plain field values and queues each reference with the path where
 * it was written. The second, LoadContext::ResolveAll, fills those references once the file's ids
 * have been declared. A LoadContext covers a single file: its Push and Pop calls track the current
 * position for error messages, and its ids are not visible to other files. A nested template runs
 * through both passes in its own context before the including object's keys are applied to it.
 * Failures leave as exceptions, so code after a Fail call relies on it not returning.
 */
#include "core/SceneLoader.h"

#include <set>

#include "core/AssetRefs.h"
#include "core/AssetStore.h"
#include "core/Reflection.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace redline {

// ---- LoadContext ----

std::string LoadContext::Path() const {
  // While references are being resolved the path stack has already unwound, so the path saved with
  // the reference is reported instead.
  if (!resolvingPath_.empty()) return resolvingPath_;
  std::string p;
  for (const auto& s : path_) {
    // Index segments attach without a dot: "components", "[0]", "fields", "speed" become
    // "components[0].fields.speed".
    if (!p.empty() && s.front() != '[') p += '.';
    p += s;
  }
  return p;
}

void LoadContext::Fail(const std::string& message) const { throw AssetLoadError(file_, Path(), message); }

// Objects and components keep separate id lists, so an object and a component in one file may
// share an id, but two objects may not.
void LoadContext::DeclareObject(const std::string& id, std::shared_ptr<SceneObject> object) {
  for (const auto& [known, o] : objects_)
    if (known == id) Fail("duplicate id '" + id + "'");
  objects_.emplace_back(id, std::move(object));
}

void LoadContext::DeclareComponent(const std::string& id, std::shared_ptr<Component> component) {
  for (const auto& [known, c] : components_)
    if (known == id) Fail("duplicate id '" + id + "'");
  components_.emplace_back(id, std::move(component));
}

void LoadContext::ResolveObject(const std::string& id,
                                std::function<void(const std::shared_ptr<SceneObject>&)> done) {
  // The lookup is deferred because the id may belong to an object further down the file. The
  // lambda keeps this, so ResolveAll has to run while the context is still alive.
  pending_.push_back({Path(), [this, id, done = std::move(done)] {
                        for (const auto& [known, o] : objects_)
                          if (known == id) return done(o);
                        Fail("no object with id '" + id + "'");
                      }});
}

// Accepts two id forms. A plain id names a declared component, which must pass isInstance;
// "object:car" takes the first component of object "car" that passes it, so that component needs
// no id of its own.
void LoadContext::ResolveComponent(const std::string& id, const std::function<bool(const Component&)>& isInstance,
                                   const std::string& expected,
                                   std::function<void(const std::shared_ptr<Component>&)> done) {
  pending_.push_back({Path(), [this, id, isInstance, expected, done = std::move(done)] {
                        // rfind with position 0 is a starts-with test; the prefix is 7 characters,
                        // so "object:car" leaves "car".
                        if (id.rfind("object:", 0) == 0) {
                          const std::string objectId = id.substr(7);
                          for (const auto& [known, o] : objects_) {
                            if (known != objectId) continue;
                            for (const auto& c : o->Components())
                              if (isInstance(*c)) return done(c);
                            Fail("object '" + objectId + "' has no " + expected);
                          }
                          Fail("no object with id '" + objectId + "'");
                        }
                        for (const auto& [known, c] : components_) {
                          if (known != id) continue;
                          if (!isInstance(*c)) Fail("component '" + id + "' is not a " + expected);
                          return done(c);
                        }
                        Fail("no component with id '" + id + "'");
                      }});
}

// Call once the whole file has been built. The loop iterates pending_ directly, so a done callback
// must not queue another reference: growing the vector would invalidate the iteration.
void LoadContext::ResolveAll() {
  for (auto& p : pending_) {
    resolvingPath_ = p.path;
    p.resolve();
  }
  resolvingPath_.clear();
  pending_.clear();
}

// ---- field values ----

void ReadJsonValue(const nlohmann::json& v, bool& out, LoadContext& ctx) {
  if (!v.is_boolean()) ctx.Fail("expected true or false");
  out = v.get<bool>();
}

void ReadJsonValue(const nlohmann::json& v, int& out, LoadContext& ctx) {
  // A number written with a fraction, such as 2.0, is parsed as floating point and rejected here.
  if (!v.is_number_integer()) ctx.Fail("expected an integer");
  // Read as 64 bits first so the range check sees the full value: 3000000000 fails instead of
  // being narrowed into a wrong int.
  const auto n = v.get<std::int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) ctx.Fail("integer out of range");
  out = static_cast<int>(n);
}

void ReadJsonValue(const nlohmann::json& v, std::int64_t& out, LoadContext& ctx) {
  if (!v.is_number_integer()) ctx.Fail("expected an integer");
  out = v.get<std::int64_t>();
}

void ReadJsonValue(const nlohmann::json& v, float& out, LoadContext& ctx) {
  // Whole numbers are accepted too, so a file may write 5 for 5.0.
  if (!v.is_number()) ctx.Fail("expected a number");
  out = v.get<float>();
}

void ReadJsonValue(const nlohmann::json& v, double& out, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("expected a number");
  out = v.get<double>();
}

void ReadJsonValue(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
  if (!v.is_string()) ctx.Fail("expected a string");
  out = v.get<std::string>();
}

namespace {
// Guarantees a size between minCount and maxCount, which lets the callers index the result without
// checking. With 3 and 4 the message reads "expected an array of 3 to 4 numbers"; with equal
// bounds it gives just the one count.
std::vector<float> Numbers(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount, LoadContext& ctx) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    ctx.Fail("expected an array of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
  std::vector<float> out;
  for (const auto& n : v) {
    if (!n.is_number()) ctx.Fail("expected numbers");
    out.push_back(n.get<float>());
  }
  return out;
}
}  // namespace

void ReadJsonValue(const nlohmann::json& v, Vector2& out, LoadContext& ctx) {
  auto n = Numbers(v, 2, 2, ctx);
  out = {n[0], n[1]};
}

void ReadJsonValue(const nlohmann::json& v, Vector3& out, LoadContext& ctx) {
  auto n = Numbers(v, 3, 3, ctx);
  out = {n[0], n[1], n[2]};
}

void ReadJsonValue(const nlohmann::json& v, Quaternion& out, LoadContext& ctx) {
  auto n = Numbers(v, 3, 4, ctx);
  // Three numbers are Euler angles and four are the quaternion's own components. The latter are
  // normalized, so hand-written values need not have unit length.
  out = n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2]) : Quaternion(n[0], n[1], n[2], n[3]).Normalized();
}

void ReadJsonValue(const nlohmann::json& v, Ref<SceneObject>& out, LoadContext& ctx) {
  // Cleared first so that null in an instance's override removes a reference set by the template.
  // A non-null reference also stays empty until ResolveAll.
  out.Reset();
  if (v.is_null()) return;
  if (!v.is_object() || !v.contains("object")) ctx.Fail("expected {\"object\": id} or null");
  std::string id;
  ReadJsonValue(v["object"], id, ctx);
  // The callback writes through a reference to the field itself, so the field's storage must not
  // move or be freed between this call and ResolveAll.
  ctx.ResolveObject(id, [&out](const std::shared_ptr<SceneObject>& o) { out = Ref<SceneObject>(o); });
}

// Takes either {"template": name} or a bare string. The name is checked when read, but the
// template is not built here, and out keeps an empty name if the check fails.
void ReadJsonValue(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx) {
  out.name.clear();
  if (v.is_null()) return;
  std::string name;
  if (v.is_object() && v.contains("template")) {
    ReadJsonValue(v["template"], name, ctx);
  } else {
    ReadJsonValue(v, name, ctx);
  }
  if (!ctx.Assets().HasTemplate(name)) ctx.Fail("no template named '" + name + "'");
  out.name = name;
}

void ReadJsonValue(const nlohmann::json& v, AssetPath& out, LoadContext& ctx) {
  out.path.clear();
  if (v.is_null()) return;
  std::string path;
  ReadJsonValue(v, path, ctx);
  if (!ctx.Assets().Exists(path)) ctx.Fail("no asset file '" + path + "'");
  out.path = path;
}

std::shared_ptr<DataAsset> ReadDataAssetPath(const nlohmann::json& v, LoadContext& ctx) {
  std::string path;
  ReadJsonValue(v, path, ctx);
  // A failure inside the data asset is raised again as an error of this file, so the message
  // carries both the place that refers to the asset and the cause within it. Other exception types
  // pass through unchanged.
  try {
    return ctx.Assets().LoadDataAsset(path);
  } catch (const AssetLoadError& e) {
    ctx.Fail(std::string("cannot load data asset '") + path + "': " + e.what());
  }
}

// Writes just the fields present in the JSON; others keep their current values, which is what lets
// an instance override part of a template's component. The target must be an object of the given
// type, since void* carries no check.
void ReadFields(const TypeInfo& type, void* target, const nlohmann::json& fields, LoadContext& ctx) {
  if (!fields.is_object()) ctx.Fail("expected an object of fields");
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // Pushed before the lookup so that an unknown field is reported at its own path. On failure
    // the segment is left in place, because the exception abandons the context.
    ctx.Push(it.key());
    const FieldInfo* f = type.FindField(it.key());
    if (!f) ctx.Fail("unknown field '" + it.key() + "' of " + type.name);
    f->read(target, it.value(), ctx);
    ctx.Pop();
  }
}

// ---- objects ----

namespace {
const std::set<std::string> kObjectKeys = {"id",       "name",  "tag",        "layer",   "active",
                                           "position", "rotation", "scale", "components", "children"};
// Only instances accept "template" and "set"; on a plain object "set" is reported as an unknown
// key.
const std::set<std::string> kInstanceKeys = {"id",       "name",     "tag",   "layer",      "active",   "position",
                                             "rotation", "scale",    "components", "children", "template", "set"};
const std::set<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};
const std::set<std::string> kSetKeys = {"path", "type", "id", "enabled", "fields"};

// Returns the registered type named by an entry. An unregistered name, a type of another kind and
// a component type without a factory all give the same error.
const TypeInfo& ComponentTypeNamed(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("a component names its type");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Global().Find(typeName);
  if (!type || type->kind != TypeInfo::Kind::Component || !type->createComponent) {
    ctx.Push("type");
    ctx.Fail("unknown component type '" + typeName + "'");
  }
  return *type;
}

// Makes a misspelt key an error at its own path, where it would otherwise have no effect.
void CheckKeys(const nlohmann::json& j, const std::set<std::string>& keys, LoadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!keys.count(it.key())) {
      ctx.Push(it.key());
      ctx.Fail("unknown key '" + it.key() + "'");
    }
}

// Matches the exact type by name, so a derived component does not count. With several of one type,
// the first is returned and the later ones cannot be reached by overrides.
std::shared_ptr<Component> ComponentOfType(const SceneObject& object, const TypeInfo& type) {
  for (const auto& c : object.Components())
    if (c->GetType().name == type.name) return c;
  return nullptr;
}

// "Body/Wheel" from the instance's root, by child names.
SceneObject* DescendantAt(SceneObject& root, const std::string& path, LoadContext& ctx) {
  SceneObject* at = &root;
  std::size_t start = 0;
  // For "Body/Wheel" the first round takes characters 0 to 4 and sets start to 5; the second finds
  // no slash, so min gives 10 and start becomes 11, ending the loop. An empty path still runs one
  // round, looking for a child with an empty name, so it does not mean the root.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    SceneObject* next = nullptr;
    // Among siblings with the same name the first one wins.
    for (const auto& child : at->Children())
      if (child->Name() == name) {
        next = child;
        break;
      }
    if (!next) ctx.Fail("no object at '" + path + "' in the template");
    at = next;
    start = end + 1;
  }
  return at;
}
}  // namespace

std::shared_ptr<SceneObject> SceneLoader::BuildObject(const nlohmann::json& j, SceneObject* parent,
                                                      LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object");
  const bool instance = j.contains("template");
  CheckKeys(j, instance ? kInstanceKeys : kObjectKeys, ctx);
  // The template is complete at this point, its own references included, so the keys read below
  // act as overrides.
  auto object = instance ? BuildInstance(j, ctx) : std::make_shared<SceneObject>("Object");
  // Returns false for an absent key, so the caller skips its setter and the default or the
  // template's value stays.
  auto read = [&](const char* key, auto& out) {
    if (!j.contains(key)) return false;
    ctx.Push(key);
    FieldCodec<std::remove_reference_t<decltype(out)>>::Read(j[key], out, ctx);
    ctx.Pop();
    return true;
  };
  std::string text;
  if (read("name", text)) object->SetName(text);
  if (read("tag", text)) object->SetTag(text);
  int layer = 0;
  if (read("layer", layer)) {
    if (layer < 0 || layer > 31) {
      // read has already popped the key, so it is pushed again to put "layer" in the error path.
      ctx.Push("layer");
      ctx.Fail("layer must be 0 to 31");
    }
    object->SetLayer(layer);
  }
  bool active = true;
  if (read("active", active)) object->activeSelf_ = active;
  Vector3 v;
  Quaternion q;
  if (read("position", v)) object->GetTransform().SetLocalPosition(v);
  if (read("rotation", q)) object->GetTransform().SetLocalRotation(q);
  if (read("scale", v)) object->GetTransform().SetLocalScale(v);
  if (j.contains("id")) {
    ctx.Push("id");
    ReadJsonValue(j["id"], text, ctx);
    ctx.DeclareObject(text, object);
    ctx.Pop();
  }
  // Linked by hand in both directions: the parent's list owns the child, while parent_ is a plain
  // back pointer. Children keep the file's order, after those from a template.
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  if (j.contains("components")) {
    const auto& list = j["components"];
    ctx.Push("components");
    if (!list.is_array()) ctx.Fail("expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      std::shared_ptr<Component> existing;
      // An entry that is not an object skips the lookup, and BuildComponent then reports it. The
      // lookup also finds components added by earlier entries, so in an instance a second entry of
      // one type changes the first component, whereas a plain object sends each entry to
      // BuildComponent.
      if (instance && list[i].is_object()) existing = ComponentOfType(*object, ComponentTypeNamed(list[i], ctx));
      if (existing) {
        CheckKeys(list[i], kComponentKeys, ctx);
        ApplyComponentEntry(existing, list[i], ctx);
      } else {
        BuildComponent(*object, list[i], ctx);
      }
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (j.contains("children")) {
    const auto& list = j["children"];
    ctx.Push("children");
    if (!list.is_array()) ctx.Fail("expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      // The result can be dropped because the parent's children_ already holds the object.
      BuildObject(list[i], object.get(), ctx);
      ctx.Pop();
    }
    ctx.Pop();
  }
  // Runs after "children", so a path may also lead to a child that this instance adds.
  if (instance && j.contains("set")) {
    const auto& list = j["set"];
    ctx.Push("set");
    if (!list.is_array()) ctx.Fail("expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      const auto& entry = list[i];
      if (!entry.is_object()) ctx.Fail("expected {\"path\", \"type\", \"fields\"}");
      CheckKeys(entry, kSetKeys, ctx);
      std::string path;
      if (!entry.contains("path")) ctx.Fail("an override names the path of its object");
      ctx.Push("path");
      ReadJsonValue(entry["path"], path, ctx);
      SceneObject* target = DescendantAt(*object, path, ctx);
      ctx.Pop();
      const TypeInfo& type = ComponentTypeNamed(entry, ctx);
      const auto component = ComponentOfType(*target, type);
      // An override changes an existing component and never adds one.
      if (!component) ctx.Fail("the object at '" + path + "' has no " + type.name);
      ApplyComponentEntry(component, entry, ctx);
      ctx.Pop();
    }
    ctx.Pop();
  }
  return object;
}

std::shared_ptr<SceneObject> SceneLoader::BuildInstance(const nlohmann::json& j, LoadContext& ctx) {
  std::string name;
  ctx.Push("template");
  ReadJsonValue(j["template"], name, ctx);
  if (!assets_.HasTemplate(name)) ctx.Fail("no template named '" + name + "'");
  // The chain holds the templates currently being instanced, so siblings may use the same
  // template. Suppose A contains B and B contains A: a scene instancing A fails at the inner A,
  // while a direct BuildTemplate of A, which does not enter the chain itself, fails one level
  // later at the second B.
  for (const auto& open : instanceChain_)
    if (open == name) ctx.Fail("template '" + name + "' includes itself");
  instanceChain_.push_back(name);
  std::shared_ptr<SceneObject> root;
  try {
    root = BuildTemplate(name);
  } catch (const AssetLoadError& e) {
    // The chain belongs to the loader and outlives this load, so the name is removed before the
    // error leaves; otherwise a later load would report a false cycle.
    instanceChain_.pop_back();
    ctx.Fail(std::string("in template '") + name + "': " + e.what());
  } catch (...) {
    instanceChain_.pop_back();
    throw;
  }
  instanceChain_.pop_back();
  ctx.Pop();
  return root;
}

void SceneLoader::BuildComponent(SceneObject& object, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a component object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kComponentKeys.count(it.key())) {
      ctx.Push(it.key());
      ctx.Fail("unknown key '" + it.key() + "'");
    }
  const TypeInfo* type = &ComponentTypeNamed(j, ctx);
  // A companion added for an earlier component stands in for the one the file lists.
  std::shared_ptr<Component> component;
  // Clearing autoAdded_ lets a companion be claimed once. If one entry brought in a companion of
  // type B, the first B entry configures it and a second B entry creates another component.
  for (const auto& c : object.components_)
    if (c->autoAdded_ && type->isInstance(*c) && c->GetType().name == type->name) {
      component = c;
      c->autoAdded_ = false;
      break;
    }
  if (!component) {
    component = type->createComponent();
    // Attached before its entry is applied, so the component already belongs to the object when
    // its fields are read.
    object.Attach(component, *type, false);
  }
  ApplyComponentEntry(component, j, ctx);
}

// Shared by new components and overrides, so an absent key leaves the component's present state
// alone.
void SceneLoader::ApplyComponentEntry(const std::shared_ptr<Component>& component, const nlohmann::json& j,
                                      LoadContext& ctx) {
  const TypeInfo& type = component->GetType();
  if (j.contains("enabled")) {
    bool enabled = true;
    ctx.Push("enabled");
    ReadJsonValue(j["enabled"], enabled, ctx);
    ctx.Pop();
    component->enabled_ = enabled;
  }
  if (j.contains("id")) {
    std::string id;
    ctx.Push("id");
    ReadJsonValue(j["id"], id, ctx);
    ctx.DeclareComponent(id, component);
    ctx.Pop();
  }
  if (j.contains("fields")) {
    ctx.Push("fields");
    // dynamic_cast to void* gives the address of the complete object, which matches the
    // component's actual type used for the field lookup. A plain conversion would give the address
    // of the Component base, which can differ under multiple inheritance.
    ReadFields(type, dynamic_cast<void*>(component.get()), j["fields"], ctx);
    ctx.Pop();
  }
}

std::vector<std::shared_ptr<SceneObject>> SceneLoader::BuildScene(const std::string& sceneName) {
  const std::string file = AssetStore::ScenePath(sceneName);
  // Held by reference for the whole build, while nested templates ask the store for more
  // documents, so the store must keep earlier ones in place.
  const nlohmann::json& j = assets_.Json(file);
  LoadContext ctx(file, assets_);
  if (!j.is_object()) ctx.Fail("a scene is an object with \"objects\"");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") {
      ctx.Push(it.key());
      ctx.Fail("unknown key '" + it.key() + "'");
    }
  std::vector<std::shared_ptr<SceneObject>> roots;
  // A scene without "objects" is valid and gives an empty list.
  if (j.contains("objects")) {
    const auto& list = j["objects"];
    ctx.Push("objects");
    if (!list.is_array()) ctx.Fail("expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      roots.push_back(BuildObject(list[i], nullptr, ctx));
      ctx.Pop();
    }
    ctx.Pop();
  }
  // Waits until the last root is built, so references may cross between roots. If one fails, the
  // exception releases roots and the trees it owns.
  ctx.ResolveAll();
  return roots;
}

std::shared_ptr<SceneObject> SceneLoader::BuildTemplate(const std::string& templateName) {
  // A template registered in code takes precedence over a file of the same name. Its builder fills
  // in the root directly, with no LoadContext, so there are no ids or queued references to
  // resolve.
  if (const auto* builder = assets_.FindCodeTemplate(templateName)) {
    auto root = std::make_shared<SceneObject>(templateName);
    (*builder)(*root);
    return root;
  }
  const std::string file = AssetStore::TemplatePath(templateName);
  const nlohmann::json& j = assets_.Json(file);
  LoadContext ctx(file, assets_);
  auto root = BuildObject(j, nullptr, ctx);
  // Must happen before returning, since the queued callbacks use the local ctx. It also means an
  // instance's override of a reference field, resolved later by the including file, replaces the
  // template's value.
  ctx.ResolveAll();
  return root;
}

}  // namespace redline
