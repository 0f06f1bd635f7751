#pragma once

#include <string>
#include <string_view>

#include "core/TypeInfo.h"

namespace redline {

// A data file under assets/ that the scene format fills: {"type": "...", "fields": {...}}.
// Its name is the file's stem.
class DataAsset : public Reflected {
 public:
  // So a field may hold an asset of any kind (AssetRef<DataAsset>).
  static constexpr std::string_view kTypeName = "DataAsset";

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

}  // namespace redline

#define REDLINE_DATA_ASSET(Type)                                                                 \
 public:                                                                                         \
  static constexpr std::string_view kTypeName = #Type;                                           \
  const ::redline::TypeInfo& GetType() const override { return ::redline::TypeInfoOf<Type>(); } \
                                                                                                 \
 private:

// A plain record filled from scene data; it is not a component and has no lifecycle.
#define REDLINE_RECORD(Type) \
 public:                     \
  static constexpr std::string_view kTypeName = #Type;

#include "core/Reflection.h"
