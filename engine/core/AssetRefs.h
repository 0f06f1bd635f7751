#pragma once

#include <memory>
#include <string>

#include "core/AssetStore.h"
#include "core/Reflection.h"

namespace redline {

// A template named in scene data: {"template": NAME} or just NAME. The load fails when no
// such template exists.
struct TemplateRef {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

void ReadJsonValue(const nlohmann::json& value, TemplateRef& out, LoadContext& ctx);

// A data asset named in scene data by its path ("cars/Sedan"); shared by every user on the device.
template <class T>
struct AssetRef {
  std::shared_ptr<T> asset;

  T* Get() const { return asset.get(); }
  T* operator->() const {
    if (!asset) throw MissingReferenceError(std::string("The reference to a ") + T::kTypeName.data() + " asset is missing");
    return asset.get();
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const AssetRef& o) const { return asset == o.asset; }
};

std::shared_ptr<DataAsset> ReadDataAssetPath(const nlohmann::json& value, LoadContext& ctx);

template <class T>
struct FieldCodec<AssetRef<T>> {
  static void Read(const nlohmann::json& v, AssetRef<T>& out, LoadContext& ctx) {
    out.asset.reset();
    if (v.is_null()) return;
    auto a = ReadDataAssetPath(v, ctx);
    out.asset = std::dynamic_pointer_cast<T>(a);
    if (!out.asset) ctx.Fail(std::string("asset is not a ") + T::kTypeName.data());
  }
};

// A file under assets/ (picture, sound, font) named by its path; checked to exist at load.
struct AssetPath {
  std::string path;
  bool IsSet() const { return !path.empty(); }
  bool operator==(const AssetPath&) const = default;
};

void ReadJsonValue(const nlohmann::json& value, AssetPath& out, LoadContext& ctx);

}  // namespace redline
