#pragma once

#include <string>

#include "core/text/DateTime.h"

namespace redline {

class Culture;
class LocalPreferences;

// A date and time kept as text in the preferences (written in the culture's general format).
// Absent, or text that does not read in the culture, counts as the earliest date.
DateTime ReadStoredDate(const LocalPreferences& prefs, const std::string& key, const Culture& culture);

}  // namespace redline
