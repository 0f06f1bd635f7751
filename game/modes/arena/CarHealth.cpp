/*
 * Splits a collision into two halves: OnContactEnter on the hitting car's owner draws the damage
 * and sends it, and TakeDamage on each receiving copy of the struck car lowers the health. The
 * stream writes the same health and player id, so both paths end in RefreshHud. A death runs from
 * TakeDamage on the owner to NotifyWinner on the other devices, and either side shows its result
 * through HealthUIManager.
 */
#include "arena/CarHealth.h"

#include <algorithm>

#include "arena/HealthUIManager.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/text/NumberFormat.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"

namespace redline {

int CarHealth::DrawDamage(float speed) {
  if (speed < 2.0f) return 0;
  if (speed < 5.0f) return Random::RangeInclusive(0, 5);
  if (speed < 10.0f) return Random::RangeInclusive(5, 10);
  return Random::RangeInclusive(10, kMaxDamage);
}

NetworkView* CarHealth::View() const { return NetworkView::Of(*this); }

// Sender 0 is refused before the comparison, so it cannot match a view whose owner is also 0.
bool CarHealth::FromOwner(const NetworkMessageInfo& info) const {
  const NetworkView* view = View();
  return view && info.senderActor != 0 && info.senderActor == view->Owner();
}

bool CarHealth::SenderOwnsACar(int32_t actor) const {
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  // Room membership is checked first, so an actor who has left is refused even while a car in the
  // scene still names it as owner.
  if (!room || !room->FindPlayer(actor)) return false;
  for (const CarHealth* car : GetDevice().GetWorld().FindComponents<CarHealth>(true)) {
    const NetworkView* view = car->View();
    if (view && view->Owner() == actor) return true;
  }
  return false;
}

void CarHealth::RefreshHud() const {
  if (HealthUIManager* hud = HealthUIManager::Instance()) hud->UpdateHealth(playerId, currentHealth_, maxHealth);
}

void CarHealth::OnFirstFrame() {
  currentHealth_ = maxHealth;
  NetworkView* view = View();
  if (view && view->IsMine()) {
    playerId = NetworkSystem::Of(GetDevice()).Client().LocalPlayer().actor;
    // Buffering replays the id to players who join later. The owner has already set its own copy
    // above, so the refresh below picks the right bar without waiting for the call.
    view->Call("SetPlayerId", RemoteTarget::AllBuffered, playerId);
  }
  RefreshHud();
}

void CarHealth::OnContactEnter(const Contact& contact) {
  // Each owner judges only the hits its own car deals.
  NetworkView* view = View();
  if (!view || !view->IsMine() || isDead_) return;
  SceneObject* other = contact.otherObject.Get();
  if (!other || !other->CompareTag("Car")) return;

  const float speed = contact.relativeVelocity.Magnitude();
  Log::Info("Impact Speed: " + NumberFormat::General(speed, GetDevice().CurrentCulture()));
  if (speed < minImpactSpeed) return;
  const float now = Time::SinceStart();
  // With the default cooldown of 1 s, a hit at 10.0 s blocks others until 11.0 s; the starting
  // value of -999 lets the first hit through.
  if (now < lastDamageTime_ + damageCooldown) return;
  // Stamped before the draw: a hit that draws 0 still starts the cooldown.
  lastDamageTime_ = now;
  const int damage = DrawDamage(speed);
  if (damage == 0) return;
  // Health is looked for on the struck object itself, while its network view may sit on a parent.
  if (!other->GetComponent<CarHealth>()) return;
  if (NetworkView* struck = other->GetComponentInParent<NetworkView>())
    struck->Call("TakeDamage", RemoteTarget::AllBuffered, damage);
}

void CarHealth::SetPlayerId(int32_t id, const NetworkMessageInfo& info) {
  if (!FromOwner(info)) return;
  playerId = id;
}

void CarHealth::TakeDamage(int32_t damage, const NetworkMessageInfo& info) {
  if (damage <= 0 || damage > kMaxDamage || !SenderOwnsACar(info.senderActor)) return;
  // A dead car ignores further hits, so the death steps below run at most once on each copy.
  if (isDead_) return;
  // A hit of 15 on a health of 10 leaves 0, not -5.
  currentHealth_ = std::max(currentHealth_ - damage, 0);
  RefreshHud();
  if (currentHealth_ > 0) return;
  isDead_ = true;
  NetworkView* view = View();
  if (view && view->IsMine()) {
    view->Call("NotifyWinner", RemoteTarget::Others);
    if (HealthUIManager* hud = HealthUIManager::Instance()) hud->ShowResult(false);
  }
}

void CarHealth::NotifyWinner(const NetworkMessageInfo& info) {
  if (!FromOwner(info)) return;
  const NetworkView* view = View();
  // FromOwner succeeds only when a view exists, so the pointer needs no null check here.
  if (view->IsMine()) return;
  if (HealthUIManager* hud = HealthUIManager::Instance()) hud->ShowResult(true);
}

void CarHealth::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
  if (stream.IsWriting()) {
    stream.SendNext<int32_t>(currentHealth_);
    stream.SendNext<int32_t>(playerId);
    return;
  }
  // The reads must keep the order of the writes above, health and then id, or the two numbers
  // would change places.
  const int32_t health = stream.ReceiveNext<int32_t>();
  const int32_t id = stream.ReceiveNext<int32_t>();
  // A stream out of step with its writer changes nothing.
  if (stream.Failed()) return;
  currentHealth_ = health;
  playerId = id;
  RefreshHud();
}

}  // namespace redline
