#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace redline {

class AssetStore;
class Component;
class LoadContext;
class SceneObject;

// Builds objects from scene and template files without making them live: either the whole
// file loads, or an AssetLoadError names the file and the path in it and nothing is kept.
//
// An object: {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
//             "components": [{"type", "id", "enabled", "fields": {...}}], "children": [...]}
// A scene: {"objects": [object, ...]}. A template: one object.
//
// An object that names a "template" is built from that template file, then its own keys apply on
// top: name, tag, layer, active and the transform replace the root's; a "components" entry of a
// type the root has overrides that component's fields (its id declares it in this file), one of
// another type is added; "set": [{"path": "Child/Grandchild", "type", "fields"}] overrides a
// descendant's component; "children" are appended. References inside the template resolve in the
// template's file, those written in the instance in the including file; the instance's id is the
// template's root.
class SceneLoader {
 public:
  explicit SceneLoader(AssetStore& assets) : assets_(assets) {}

  std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& sceneName);
  std::shared_ptr<SceneObject> BuildTemplate(const std::string& templateName);

 private:
  std::shared_ptr<SceneObject> BuildObject(const nlohmann::json& j, SceneObject* parent, LoadContext& ctx);
  std::shared_ptr<SceneObject> BuildInstance(const nlohmann::json& j, LoadContext& ctx);
  void BuildComponent(SceneObject& object, const nlohmann::json& j, LoadContext& ctx);
  static void ApplyComponentEntry(const std::shared_ptr<Component>& component, const nlohmann::json& j,
                                  LoadContext& ctx);

  AssetStore& assets_;
  std::vector<std::string> instanceChain_;  // templates being instanced, outermost first
};

}  // namespace redline
