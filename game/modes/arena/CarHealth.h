#pragma once

#include <cstdint>

#include "core/NetworkedComponent.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkStream.h"
#include "net/views/RemoteCalls.h"
#include "net/views/StreamObserver.h"
#include "physics/Contact.h"

namespace redline {

class NetworkView;

// A battle car's power. The owner's device judges the hits its own car deals (contact enter
// with another "Car") and sends "TakeDamage" through the struck car's view; every copy applies
// it. The car whose power reaches 0 is dead: its owner shows the loss and sends
// "NotifyWinner" to the others. The owner streams power and actor number to the copies.
//
// Incoming calls are checked, since any member can call through any view: "SetPlayerId" and
// "NotifyWinner" count only from the view's owner, and "TakeDamage" only with 0 < damage <= 20
// (the largest band) from a room member who owns a car with CarHealth.
class CarHealth : public NetworkedComponent, public RemoteCalls<CarHealth>, public StreamObserver {
  REDLINE_COMPONENT(CarHealth)
 public:
  static void Describe(TypeBuilder<CarHealth>& t) {
    t.Field("maxHealth", &CarHealth::maxHealth)
        .Field("minImpactSpeed", &CarHealth::minImpactSpeed)
        .Field("damageCooldown", &CarHealth::damageCooldown)
        .Field("playerId", &CarHealth::playerId);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<CarHealth>& t) {
    t.Add("SetPlayerId", &CarHealth::SetPlayerId)
        .Add("TakeDamage", &CarHealth::TakeDamage)
        .Add("NotifyWinner", &CarHealth::NotifyWinner);
  }

  static constexpr int kMaxDamage = 20;

  int maxHealth = 100;
  float minImpactSpeed = 2.0f;  // m/s
  float damageCooldown = 1.0f;  // s between two damaging impacts this car deals
  int playerId = 0;             // the owner's actor number; 0 on a copy until it arrives

  int CurrentHealth() const { return currentHealth_; }
  bool IsDead() const { return isDead_; }
  float LastDamageTime() const { return lastDamageTime_; }

  // Damage for an impact speed from the fixed bands (both ends included): below 2 none,
  // then 0..5, 5..10 from 5, 10..20 from 10. minImpactSpeed only gates the draw.
  static int DrawDamage(float speed);

  void OnFirstFrame() override;
  void OnContactEnter(const Contact& contact) override;
  void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;

 private:
  void SetPlayerId(int32_t id, const NetworkMessageInfo& info);
  void TakeDamage(int32_t damage, const NetworkMessageInfo& info);
  void NotifyWinner(const NetworkMessageInfo& info);

  NetworkView* View() const;
  bool FromOwner(const NetworkMessageInfo& info) const;
  bool SenderOwnsACar(int32_t actor) const;
  void RefreshHud() const;

  int currentHealth_ = 0;  // maxHealth from the first frame; never below 0
  bool isDead_ = false;
  float lastDamageTime_ = -999.0f;
};

}  // namespace redline
