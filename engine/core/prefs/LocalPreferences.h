#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/prefs/PreferenceValue.h"

namespace redline {

// The device's persistent store of named int, float and string values.
// Every read and write works on memory; only Save() reaches the backing store, so
// anything set after the last Save() is lost if the process dies.
class LocalPreferences {
 public:
  virtual ~LocalPreferences() = default;
  LocalPreferences(const LocalPreferences&) = delete;
  LocalPreferences& operator=(const LocalPreferences&) = delete;

  // The stored value, or defaultValue when the key is absent or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Replaces the key's value and its type.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  // Every key, in order.
  std::vector<std::string> Keys() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every value to the backing store. Returns false (and the store reports why)
  // when the write failed; the values in memory are kept either way.
  bool Save();
  // Successful saves since construction.
  int SaveCount() const { return saveCount; }

 protected:
  explicit LocalPreferences(PreferenceMap initial);

 private:
  // Makes values what a relaunch will read; false on failure.
  virtual bool Persist(const PreferenceMap& values) = 0;

  template <typename T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }
  void Put(std::string_view key, PreferenceValue value);

  PreferenceMap values;
  int saveCount = 0;
};

}  // namespace redline
