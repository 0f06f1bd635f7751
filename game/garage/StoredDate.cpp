/*
 * Turns preference text into a date, with one fallback for both ways it can fail.
 */
#include "garage/StoredDate.h"

#include "core/prefs/LocalPreferences.h"
#include "core/text/DateTimeFormat.h"

namespace redline {

DateTime ReadStoredDate(const LocalPreferences& prefs, const std::string& key, const Culture& culture) {
  DateTime date = DateTime::MinValue();
  if (prefs.HasKey(key) && DateTimeFormat::TryParse(prefs.GetString(key), culture, date)) return date;
  // Returns a fresh minimum, so nothing a failed parse may have left in date gets out.
  return DateTime::MinValue();
}

}  // namespace redline
