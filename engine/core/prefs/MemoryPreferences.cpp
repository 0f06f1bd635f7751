/*
 * Save copies the whole map into a second one, so later edits leave the snapshot alone.
 */
#include "core/prefs/MemoryPreferences.h"

#include <utility>

namespace redline {

MemoryPreferences::MemoryPreferences(PreferenceMap initial)
    : LocalPreferences(initial), saved(std::move(initial)) {}

bool MemoryPreferences::Persist(const PreferenceMap& values) {
  saved = values;
  return true;
}

}  // namespace redline
