#pragma once

#include "core/prefs/LocalPreferences.h"

namespace redline {

// Preferences that live in memory only, for tests. The saved snapshot is what a relaunch
// would read: pass it to a new store to relaunch, and skip Save() to simulate a kill.
class MemoryPreferences final : public LocalPreferences {
 public:
  explicit MemoryPreferences(PreferenceMap saved = {});

  // The values as of the last Save() (or construction).
  const PreferenceMap& SavedSnapshot() const { return saved; }

 private:
  bool Persist(const PreferenceMap& values) override;

  PreferenceMap saved;
};

}  // namespace redline
