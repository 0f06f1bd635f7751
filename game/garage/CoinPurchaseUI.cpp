/*
 * Runs a coin pack's panel from opening through purchase to fade-out. OpenPanel refreshes the last
 * purchase time and checks the cooldown, and only then copies the pack into the fields that the
 * price text and the buy click read. A buy hands the hub the coins together with a record that
 * writes the purchase time, then closes the panel the way cancel does. closing_ blocks further
 * buys during the fade-out.
 */
#include "garage/CoinPurchaseUI.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/WallClock.h"
#include "garage/CarManager.h"
#include "garage/StoredDate.h"

namespace redline {

void CoinPurchaseUI::OnCreated() {
  if (SceneObject* p = panel.Get()) {
    canvasGroup_ = Ref<PanelGroup>::FromRaw(p->GetComponent<PanelGroup>());
    p->SetActive(false);
  }
  if (Button* buy = buyButton.Get()) buy->onClick.AddListener(*this, [this] { OnBuyClicked(); });
  if (Button* cancel = cancelButton.Get()) cancel->onClick.AddListener(*this, [this] { ClosePanel(); });
  LoadLastPurchaseTime();
}

bool CoinPurchaseUI::CanPurchase() const {
  const DateTime now = GetDevice().GetWallClock().LocalNow();
  // Hours are compared with their fraction: with a cooldown of 24, a purchase 23.5 hours ago still
  // refuses and one exactly 24 hours ago passes.
  return (now - lastPurchaseTime_).TotalHours() >= static_cast<double>(purchaseCooldownHours);
}

std::string CoinPurchaseUI::GetPriceForCurrentRegion() const {
  const Culture& culture = GetDevice().CurrentCulture();
  const std::string& language = culture.SystemLanguage();
  if (language.find("Hindi") != std::string::npos || language.find("India") != std::string::npos)
    return Format(culture, "₹{0:F0}", priceINR);
  return Format(culture, "${0:F2}", priceUSD);
}

void CoinPurchaseUI::OpenPanel(std::int32_t coins, float usd, float inr, const std::string& coupon) {
  // Another pack of the scene on the same key may have bought since creation; a purchase of
  // this one still waiting for the hub's load counts too.
  lastPurchaseTime_ = std::max(lastPurchaseTime_, ReadStoredDate(GetDevice().Preferences(), kLastPurchaseKey, GetDevice().CurrentCulture()));
  if (!CanPurchase()) {
    Log::Info("❌ You must wait before purchasing again!");
    return;
  }
  coinsToBuy = coins;
  priceUSD = usd;
  priceINR = inr;
  couponCode = coupon;
  // Reopening during a fade-out must clear this here, because StartFade below stops that FadeOut
  // before it reaches its own reset, and every buy would then be ignored.
  closing_ = false;
  if (Label* amount = coinAmountText.Get()) amount->SetText(Format(GetDevice().CurrentCulture(), "{0} Coins", coins));
  if (Label* price = priceText.Get()) price->SetText(GetPriceForCurrentRegion());
  if (SceneObject* p = panel.Get()) p->SetActive(true);
  StartFade(FadeIn());
}

void CoinPurchaseUI::OnBuyClicked() {
  if (closing_) return;  // one purchase per opening: clicks during the fade-out buy nothing
  const Culture& culture = GetDevice().CurrentCulture();
  Log::Info(Format(culture, "🛒 Buying {0} coins for {1}", coinsToBuy, GetPriceForCurrentRegion()));
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error(CarManager::MissingHubError);  // no purchase time: the pack stays on offer
    return;
  }
  // The purchase time is stored with the coins, which wait while the hub loads.
  hub->ClaimCoins(coinsToBuy, SaveLastPurchaseTime());
  Log::Info(Format(culture, "✅ Coins added! Total Coins = {0}", hub->Coins()));
  ClosePanel();
}

void CoinPurchaseUI::ClosePanel() {
  closing_ = true;
  StartFade(FadeOut());
}

void CoinPurchaseUI::LoadLastPurchaseTime() {
  lastPurchaseTime_ = ReadStoredDate(GetDevice().Preferences(), kLastPurchaseKey, GetDevice().CurrentCulture());
}

// The text is formatted now and captured by value, so a record that runs later still stores the
// time of the click and needs nothing from this component.
CarManager::ClaimRecord CoinPurchaseUI::SaveLastPurchaseTime() {
  Device& device = GetDevice();
  lastPurchaseTime_ = device.GetWallClock().LocalNow();
  return [text = DateTimeFormat::Format(lastPurchaseTime_, "G", device.CurrentCulture())](LocalPreferences& prefs) {
    prefs.SetString(kLastPurchaseKey, text);
  };
}

void CoinPurchaseUI::SetAlpha(float alpha) {
  if (PanelGroup* group = canvasGroup_.Get()) group->SetAlpha(alpha);
}

void CoinPurchaseUI::StartFade(Routine fade) {
  // Without the stop, two loops would write the alpha in the same frames, and an old FadeOut would
  // end by hiding a panel just reopened.
  fade_.Stop();
  fade_ = StartRoutine(std::move(fade));
}

Routine CoinPurchaseUI::FadeIn() {
  SetAlpha(0.0f);
  float t = 0.0f;
  // With 0.3 s and frames of 0.15 s the alpha goes 0.5, then 1. A duration of zero skips the loop,
  // so nothing is divided by it.
  while (t < fadeDuration) {
    t += Time::FrameTime();
    SetAlpha(MathUtil::Clamp01(t / fadeDuration));
    co_await NextFrame{};
  }
  SetAlpha(1.0f);
}

Routine CoinPurchaseUI::FadeOut() {
  float t = 0.0f;
  while (t < fadeDuration) {
    t += Time::FrameTime();
    SetAlpha(1.0f - MathUtil::Clamp01(t / fadeDuration));
    co_await NextFrame{};
  }
  SetAlpha(0.0f);
  if (SceneObject* p = panel.Get()) p->SetActive(false);
  closing_ = false;
}

}  // namespace redline
