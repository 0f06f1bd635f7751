/*
 * Counts police crashes on the device that owns the racer's car and announces the defeat through
 * the car's network view. Both contact callbacks filter through PoliceCarOf and share lastTouch_:
 * a stay only refreshes the time, while a start is judged against it.
 */
#include "police/RacerCar.h"

#include <string>

#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "net/views/NetworkView.h"
#include "police/MenuReturn.h"

namespace redline {

const SceneObject* RacerCar::PoliceCarOf(const Contact& contact) const {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return nullptr;
  const SceneObject* other = contact.otherObject.Get();
  return other && other->CompareTag("PoliceCar") ? other : nullptr;
}

void RacerCar::OnContactStay(const Contact& contact) {
  if (const SceneObject* police = PoliceCarOf(contact)) lastTouch_[police] = Time::SinceStart();
}

void RacerCar::OnContactEnter(const Contact& contact) {
  const SceneObject* police = PoliceCarOf(contact);
  if (!police) return;
  const float now = Time::SinceStart();
  const auto last = lastTouch_.find(police);
  // With hitHold 1, after a touch at 12.0 a start at 12.6 is the same crash, while one at 13.0
  // counts.
  const bool sameCrash = last != lastTouch_.end() && now - last->second < hitHold;
  // Stored even when the start does not count, so flickering contact keeps extending the hold.
  lastTouch_[police] = now;
  if (sameCrash) return;
  NetworkView* view = NetworkView::Of(*this);
  ++currentHits_;
  const std::string count = "Racer hit count: " + std::to_string(currentHits_);
  Log::Info(count);
  if (Label* text = hitCountText.Get()) text->SetText(count);
  // The view cannot be null here, because PoliceCarOf finds no car without one.
  if (currentHits_ >= maxHits) view->Call("TriggerDefeat", RemoteTarget::All);
}

void RacerCar::TriggerDefeat(const NetworkMessageInfo& info) {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  SceneObject* panel = defeatPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  Objects::Create("MenuReturn").AddComponent<MenuReturn>().Begin(showTime);
}

}  // namespace redline
