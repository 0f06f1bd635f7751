#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace redline {

class DataAsset;
class SceneObject;

// The game's data files under one root: scenes/NAME.json, templates/NAME.json and data
// assets by path ("cars/Sedan" is cars/Sedan.json). Texts set in code stand in front of the
// files, so tests can build scenes and templates without touching the disk.
class AssetStore {
 public:
  using TemplateBuilder = std::function<void(SceneObject& root)>;

  explicit AssetStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  void SetText(const std::string& path, std::string text);
  std::optional<std::string> ReadText(const std::string& path) const;
  bool Exists(const std::string& path) const;

  // Arrays and objects nested deeper than this make a file bad.
  static constexpr int kMaxJsonDepth = 256;

  // Parsed JSON of a file, cached; throws AssetLoadError naming the file when missing, bad or
  // nested deeper than kMaxJsonDepth.
  const nlohmann::json& Json(const std::string& path);

  // Templates built by code rather than read from a file.
  void AddCodeTemplate(const std::string& name, TemplateBuilder builder);
  const TemplateBuilder* FindCodeTemplate(const std::string& name) const;
  bool HasTemplate(const std::string& name) const;
  static std::string TemplatePath(const std::string& name) { return "templates/" + name + ".json"; }
  static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

  // A data asset by path without extension, loaded once per device.
  std::shared_ptr<DataAsset> LoadDataAsset(const std::string& path);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, nlohmann::json> parsed_;
  std::map<std::string, TemplateBuilder> codeTemplates_;
  std::map<std::string, std::shared_ptr<DataAsset>> dataAssets_;
};

}  // namespace redline
