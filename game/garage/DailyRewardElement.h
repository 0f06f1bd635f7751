#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Color.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace redline {

// One tile of the daily reward panel. Each UTC day one tile of the panel, drawn at random,
// can be claimed once: its coins go through the hub, stored in one flush with the claimed flag,
// and it greys out until the next day. Without a hub a claim is refused and stays open.
// A tile is known by its object's name; the tiles share the draw ("DailyReward_RandomIndex",
// a position in "DailyReward_AllElements", the names joined with "|").
//
// Once a day: every tile enters the list at creation, before any tile's first frame, and a
// new day draws afresh only for the first tile of the list to notice it (no other listed tile
// has a date record of today yet), so a whole panel judges one draw a day.
class DailyRewardElement : public Component {
  REDLINE_COMPONENT(DailyRewardElement)
 public:
  static void Describe(TypeBuilder<DailyRewardElement>& t) {
    t.Field("panelImage", &DailyRewardElement::panelImage)
        .Field("claimButton", &DailyRewardElement::claimButton)
        .Field("coinReward", &DailyRewardElement::coinReward)
        .Field("inactiveColor", &DailyRewardElement::inactiveColor)
        .Field("activeColor", &DailyRewardElement::activeColor)
        .Method("ClaimReward", &DailyRewardElement::ClaimReward)
        .Method("DevReset", &DailyRewardElement::DevReset);
  }

  static constexpr const char* kKeyPrefix = "DailyReward_";
  static constexpr const char* kIndexKey = "DailyReward_RandomIndex";
  static constexpr const char* kListKey = "DailyReward_AllElements";

  Ref<Image> panelImage;
  Ref<Button> claimButton;
  std::int32_t coinReward = 10;
  Color inactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};

  void ClaimReward();
  // Developer command "Dev: Reset Element": forgets this tile's day and the draw, then draws.
  void DevReset();

  const std::string& ElementKey() const { return elementKey_; }
  bool IsClaimable() const { return claimable_; }

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void UpdateState();
  void EnterDraw();
  // Whether another listed tile has already seen today (its date record is of today).
  bool AnotherTileSawToday(const std::vector<std::string>& tiles) const;
  std::string DateKey() const { return elementKey_ + "_Date"; }
  std::string ClaimedKey() const { return elementKey_ + "_Claimed"; }

  std::string elementKey_;
  bool claimable_ = false;
  bool claimMade_ = false;  // claimed in this scene; stored once the hub has paid
};

}  // namespace redline
