/*
 * Finds game data by relative path, looking at texts set in code before files on disk, and caches
 * what it builds from them. LoadDataAsset goes through Json, which goes through ReadText, so an
 * override reaches every level. Parsed files and finished assets are kept in separate maps, and
 * failures are reported as AssetLoadError with the file's name.
 */
#include "core/AssetStore.h"

#include <fstream>
#include <sstream>

#include "core/DataAsset.h"
#include "core/Errors.h"
#include "core/Reflection.h"
#include "core/TypeRegistry.h"

namespace redline {

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

void AssetStore::SetText(const std::string& path, std::string text) {
  texts_[path] = std::move(text);
  // Drops the old parse so the next Json call reads the new text. References that Json returned
  // for this path end here.
  parsed_.erase(path);
}

std::optional<std::string> AssetStore::ReadText(const std::string& path) const {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  // Asset paths are relative and stay inside the root.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
  // Binary mode keeps the bytes as stored, so the byte offset in a parse error matches the file.
  std::ifstream in(root_ / path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool AssetStore::Exists(const std::string& path) const {
  if (texts_.count(path)) return true;
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
  // With an error code, a failed lookup counts as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / path, ec);
}

const nlohmann::json& AssetStore::Json(const std::string& path) {
  if (auto it = parsed_.find(path); it != parsed_.end()) return it->second;
  auto text = ReadText(path);
  if (!text) throw AssetLoadError(path, "", "file not found");
  // The parser itself keeps its own stack, but everything that walks the result (the loaders, the
  // objects they build, their destructors) recurses, so a file nested without bound would
  // overflow the stack there.
  bool tooDeep = false;
  // Returning false makes the parser discard values, not stop, so the flag is checked after the
  // parse and the pruned result is never cached.
  auto depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    auto parsed = nlohmann::json::parse(*text, depthGuard);
    if (tooDeep) throw AssetLoadError(path, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // Only a successful parse is stored; after a failure the next call reads the text again.
    return parsed_.emplace(path, std::move(parsed)).first->second;
  } catch (const nlohmann::json::parse_error& e) {
    throw AssetLoadError(path, "", std::string("not valid JSON (byte ") + std::to_string(e.byte) + ")");
  }
}

void AssetStore::AddCodeTemplate(const std::string& name, TemplateBuilder builder) {
  codeTemplates_[name] = std::move(builder);
}

const AssetStore::TemplateBuilder* AssetStore::FindCodeTemplate(const std::string& name) const {
  auto it = codeTemplates_.find(name);
  return it == codeTemplates_.end() ? nullptr : &it->second;
}

bool AssetStore::HasTemplate(const std::string& name) const {
  return codeTemplates_.count(name) || Exists(TemplatePath(name));
}

std::shared_ptr<DataAsset> AssetStore::LoadDataAsset(const std::string& path) {
  if (auto it = dataAssets_.find(path); it != dataAssets_.end()) return it->second;
  const std::string file = path + ".json";
  // This reference stays valid while nested assets add their own files, because std::map does not
  // move its entries.
  const nlohmann::json& j = Json(file);
  LoadContext ctx(file, *this);
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw AssetLoadError(file, "type", "a data asset names its type");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Global().Find(typeName);
  if (!type || type->kind != TypeInfo::Kind::DataAsset || !type->createAsset)
    throw AssetLoadError(file, "type", "unknown data asset type '" + typeName + "'");
  auto asset = type->createAsset();
  // The name is the last part of the path: "cars/Sedan" gives "Sedan".
  asset->SetName(std::filesystem::path(path).filename().string());
  // Cached before its fields are read, so assets that refer to each other terminate.
  dataAssets_[path] = asset;
  try {
    if (j.contains("fields")) {
      ctx.Push("fields");
      // The cast to void* gives the address of the complete object, which can differ from that of
      // its DataAsset base.
      ReadFields(*type, dynamic_cast<void*>(asset.get()), j["fields"], ctx);
      ctx.Pop();
    }
    ctx.ResolveAll();
  } catch (...) {
    // Takes the half-filled asset out again, so a later load starts afresh instead of finding it
    // in the cache.
    dataAssets_.erase(path);
    throw;
  }
  return asset;
}

}  // namespace redline
