/*
 * Decides which daily tile can be claimed and pays it through the hub, with all tiles sharing one
 * name list and one drawn index in the local preferences. Each tile joins the list at creation,
 * and UpdateState on its first frame rolls its day over, redraws if needed and sets colour and
 * button. A claim runs UpdateState again to grey the tile.
 */
#include "garage/DailyRewardElement.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/TextUtil.h"
#include "core/text/WallClock.h"
#include "garage/CarManager.h"
#include "garage/StoredDate.h"

namespace redline {
namespace {

// An empty list holds no names (where a split would give one empty name).
std::vector<std::string> SplitList(const std::string& text) {
  return text.empty() ? std::vector<std::string>{} : TextUtil::Split(text, "|");
}

}  // namespace

void DailyRewardElement::OnCreated() {
  elementKey_ = kKeyPrefix + Object().Name();
  EnterDraw();
  if (Button* button = claimButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [this] { ClaimReward(); });
  }
}

void DailyRewardElement::OnFirstFrame() { UpdateState(); }

void DailyRewardElement::EnterDraw() {
  LocalPreferences& prefs = GetDevice().Preferences();
  const std::string list = prefs.GetString(kListKey);
  const std::string& name = Object().Name();
  if (list.empty()) {
    prefs.SetString(kListKey, name);
  } else {
    const std::vector<std::string> names = SplitList(list);
    if (std::find(names.begin(), names.end(), name) == names.end()) prefs.SetString(kListKey, list + "|" + name);
  }
}

bool DailyRewardElement::AnotherTileSawToday(const std::vector<std::string>& tiles) const {
  const LocalPreferences& prefs = GetDevice().Preferences();
  const DateTime today = GetDevice().GetWallClock().UtcNow().Date();
  return std::any_of(tiles.begin(), tiles.end(), [&](const std::string& tile) {
    // This tile's own record must not count: UpdateState has already written today into it, so
    // counting it would block each new day's draw.
    return tile != Object().Name() &&
           ReadStoredDate(prefs, kKeyPrefix + tile + "_Date", GetDevice().CurrentCulture()).Date() == today;
  });
}

void DailyRewardElement::UpdateState() {
  Device& device = GetDevice();
  LocalPreferences& prefs = device.Preferences();
  const Culture& culture = device.CurrentCulture();
  const DateTime now = device.GetWallClock().UtcNow();

  const DateTime record = ReadStoredDate(prefs, DateKey(), culture);
  // Only a later UTC date opens a new day, so a clock set back to an earlier date does not.
  const bool newDay = now.Date() > record.Date();
  const std::int32_t claimed = prefs.GetInt(ClaimedKey(), 0);
  if (newDay) {
    prefs.SetInt(ClaimedKey(), 0);
    prefs.SetString(DateKey(), DateTimeFormat::Format(now, "G", culture));
    prefs.Save();
  }

  std::vector<std::string> tiles = SplitList(prefs.GetString(kListKey));
  std::int32_t index = prefs.GetInt(kIndexKey, -1);
  // With tiles A, B and C, A is first to see the new day and redraws; B then finds A's record of
  // today and keeps that index. An index of -1 means no draw is stored, which forces one.
  if (index == -1 || (newDay && !AnotherTileSawToday(tiles))) {
    // Entering again ensures the list holds at least this tile, so the draw below has a name to
    // pick.
    EnterDraw();
    tiles = SplitList(prefs.GetString(kListKey));
    index = Random::Range(0, static_cast<int>(tiles.size()));
    prefs.SetInt(kIndexKey, index);
    prefs.Save();
  }

  const bool drawn = index >= 0 && static_cast<std::size_t>(index) < tiles.size() && tiles[index] == Object().Name();
  // claimed was read before the reset above and may still hold yesterday's 1, so newDay has to
  // override it.
  claimable_ = (newDay || claimed != 1) && drawn && !claimMade_;
  if (Image* image = panelImage.Get()) image->SetColor(claimable_ ? activeColor : inactiveColor);
  if (Button* button = claimButton.Get()) button->SetInteractable(claimable_);
}

void DailyRewardElement::ClaimReward() {
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error(CarManager::MissingHubError);  // left claimable: nothing was paid
    return;
  }
  // The flag is stored with the coins, which wait while the hub loads; until then this tile
  // remembers the claim itself, so a second click cannot claim again.
  claimMade_ = true;
  // The key is captured by value, so the record does not depend on this tile when it runs.
  hub->ClaimCoins(coinReward, [key = ClaimedKey()](LocalPreferences& prefs) { prefs.SetInt(key, 1); });
  Log::Info(Format(GetDevice().CurrentCulture(), "🎁 Claimed {0} coins! Total Coins = {1}", coinReward, hub->Coins()));
  UpdateState();
}

void DailyRewardElement::DevReset() {
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.DeleteKey(DateKey());
  prefs.DeleteKey(ClaimedKey());
  // Removing the shared index forces a draw over the whole list, which may fall on another tile
  // and leave this one inactive.
  prefs.DeleteKey(kIndexKey);
  prefs.Save();
  claimMade_ = false;
  UpdateState();
  Log::Info("🛠️ Daily reward element reset (dev).");
}

}  // namespace redline
