#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/text/DateTime.h"
#include "garage/CarManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"

namespace redline {

// A confirmation panel for a pack of coins: OpenPanel shows the count and a price text in the
// player's currency (rupees for Hindi, dollars otherwise; display only, nothing is charged),
// refused until purchaseCooldownHours have passed since the last purchase ("LastCoinPurchase",
// local time, read again at each opening, so packs on one key share the wait). Buy adds the
// coins through the hub, stores the time with them and fades the panel out; one purchase per
// opening. Without a hub nothing is bought or stored.
class CoinPurchaseUI : public Component {
  REDLINE_COMPONENT(CoinPurchaseUI)
 public:
  static void Describe(TypeBuilder<CoinPurchaseUI>& t) {
    t.Field("panel", &CoinPurchaseUI::panel)
        .Field("coinAmountText", &CoinPurchaseUI::coinAmountText)
        .Field("priceText", &CoinPurchaseUI::priceText)
        .Field("buyButton", &CoinPurchaseUI::buyButton)
        .Field("cancelButton", &CoinPurchaseUI::cancelButton)
        .Field("fadeDuration", &CoinPurchaseUI::fadeDuration)
        .Field("coinsToBuy", &CoinPurchaseUI::coinsToBuy)
        .Field("priceUSD", &CoinPurchaseUI::priceUSD)
        .Field("priceINR", &CoinPurchaseUI::priceINR)
        .Field("couponCode", &CoinPurchaseUI::couponCode)
        .Field("purchaseCooldownHours", &CoinPurchaseUI::purchaseCooldownHours)
        .Method("OpenPack", &CoinPurchaseUI::OpenPack);
  }

  static constexpr const char* kLastPurchaseKey = "LastCoinPurchase";

  Ref<SceneObject> panel;  // carries the PanelGroup that fades
  Ref<Label> coinAmountText;
  Ref<Label> priceText;
  Ref<Button> buyButton;
  Ref<Button> cancelButton;
  float fadeDuration = 0.3f;
  std::int32_t coinsToBuy = 100;
  float priceUSD = 0.99f;
  float priceINR = 79.0f;
  std::string couponCode;  // kept, read by nothing
  std::int32_t purchaseCooldownHours = 24;

  void OpenPanel(std::int32_t coins, float usd, float inr, const std::string& coupon);
  // OpenPanel with the pack set on this panel: what a menu's opener button binds, so the
  // wait between purchases holds for every way in.
  void OpenPack() { OpenPanel(coinsToBuy, priceUSD, priceINR, couponCode); }
  // "₹79" for a Hindi system language, "$0.99" otherwise, in the device culture.
  std::string GetPriceForCurrentRegion() const;
  bool CanPurchase() const;

  void OnCreated() override;

 private:
  void OnBuyClicked();
  void ClosePanel();
  void LoadLastPurchaseTime();
  // Sets the time in memory; the record stores it with the coins.
  CarManager::ClaimRecord SaveLastPurchaseTime();
  void SetAlpha(float alpha);
  Routine FadeIn();
  Routine FadeOut();
  // One fade at a time: a new one stops the running one where it stands.
  void StartFade(Routine fade);

  DateTime lastPurchaseTime_ = DateTime::MinValue();
  Ref<PanelGroup> canvasGroup_;
  RoutineHandle fade_;
  bool closing_ = false;  // bought or cancelled: fading out until hidden
};

}  // namespace redline
