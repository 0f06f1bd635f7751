#include "police/RacerCar.h"

#include <string>

#include "core/LogSink.h"
#include "core/Objects.h"
#include "net/views/NetworkView.h"
#include "police/MenuReturn.h"

namespace redline {

void RacerCar::OnContactEnter(const Contact& contact) {
  NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return;
  const SceneObject* other = contact.otherObject.Get();
  if (!other || !other->CompareTag("PoliceCar")) return;
  ++currentHits_;
  const std::string count = "Racer hit count: " + std::to_string(currentHits_);
  Log::Info(count);
  if (Label* text = hitCountText.Get()) text->SetText(count);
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
