#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace redline {

class AssetStore;
class LoadContext;
class SceneObject;

// Builds objects from scene and template files without making them live: either the whole
// file loads, or an AssetLoadError names the file and the path in it and nothing is kept.
//
// An object: {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
//             "components": [{"type", "id", "enabled", "fields": {...}}], "children": [...]}
// A scene: {"objects": [object, ...]}. A template: one object.
class SceneLoader {
 public:
  explicit SceneLoader(AssetStore& assets) : assets_(assets) {}

  std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& sceneName);
  std::shared_ptr<SceneObject> BuildTemplate(const std::string& templateName);

 private:
  std::shared_ptr<SceneObject> BuildObject(const nlohmann::json& j, SceneObject* parent, LoadContext& ctx);
  void BuildComponent(SceneObject& object, const nlohmann::json& j, LoadContext& ctx);

  AssetStore& assets_;
};

}  // namespace redline
