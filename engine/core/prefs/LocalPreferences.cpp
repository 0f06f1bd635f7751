/*
 * Holds named settings in an ordered map that reads and writes touch directly, with a subclass
 * supplying the step that makes them permanent. The typed getters look a value up by key and type,
 * and the typed setters all go through Put. Changes stay in the map until Save hands the whole of
 * it to Persist.
 */
#include "core/prefs/LocalPreferences.h"

#include <utility>

namespace redline {

LocalPreferences::LocalPreferences(PreferenceMap initial) : values(std::move(initial)) {}

std::int32_t LocalPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* found = Find<std::int32_t>(key);
  return found ? *found : defaultValue;
}

float LocalPreferences::GetFloat(std::string_view key, float defaultValue) const {
  const auto* found = Find<float>(key);
  return found ? *found : defaultValue;
}

std::string LocalPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* found = Find<std::string>(key);
  return found ? *found : std::string(defaultValue);
}

void LocalPreferences::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

void LocalPreferences::SetFloat(std::string_view key, float value) { Put(key, value); }

void LocalPreferences::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

std::vector<std::string> LocalPreferences::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

bool LocalPreferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void LocalPreferences::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

void LocalPreferences::DeleteAll() { values.clear(); }

// The counter moves after Persist succeeds, so a failed save leaves both it and the map untouched
// and can be retried.
bool LocalPreferences::Save() {
  if (!Persist(values)) return false;
  ++saveCount;
  return true;
}

void LocalPreferences::Put(std::string_view key, PreferenceValue value) {
  auto it = values.find(key);
  if (it != values.end()) {
    // Assigning to the variant also switches its type: SetFloat on a key that held an int makes
    // GetInt return its default from then on.
    it->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
}

}  // namespace redline
