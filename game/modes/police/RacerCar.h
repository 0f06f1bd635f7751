#pragma once

#include <map>

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"
#include "physics/Contact.h"
#include "ui/Label.h"

namespace redline {

// The racer's hit count and defeat, on the racer car template. The racer's own device counts
// each crash with a body tagged "PoliceCar"; from maxHits on, every hit sends "TriggerDefeat"
// to the room.
//
// One crash counts once: a police copy is placed by its owner's pose every frame, so during one
// crash its contact with the racer ends and starts again many times. A contact start from a
// police car counts only when that car has not touched the racer (start or stay) for hitHold
// seconds of game time. Each device then shows the car's defeat panel and, showTime
// later, leaves the room and loads "MainMenu" itself.
//
// The wait runs on an object of its own (MenuReturn), not on the car: the racer's owner
// leaves first, and its car goes from every other device before their wait is over.
// "TriggerDefeat" is taken only from the car's owner.
class RacerCar : public NetworkedComponent, public RemoteCalls<RacerCar> {
  REDLINE_COMPONENT(RacerCar)
 public:
  static void Describe(TypeBuilder<RacerCar>& t) {
    t.Field("maxHits", &RacerCar::maxHits)
        .Field("defeatPanel", &RacerCar::defeatPanel)
        .Field("showTime", &RacerCar::showTime)
        .Field("hitCountText", &RacerCar::hitCountText)
        .Field("hitHold", &RacerCar::hitHold);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<RacerCar>& t) {
    t.Add("TriggerDefeat", &RacerCar::TriggerDefeat);
  }

  int maxHits = 10;
  Ref<SceneObject> defeatPanel;  // part of the racer template
  float showTime = 5.0f;         // seconds the panel stays before the return to the menu
  Ref<Label> hitCountText;       // optional; the count as logged, on the racer's own screen
  float hitHold = 1.0f;          // seconds without touching after which a police car hits anew

  int CurrentHits() const { return currentHits_; }

  void OnContactEnter(const Contact& contact) override;
  void OnContactStay(const Contact& contact) override;

 private:
  void TriggerDefeat(const NetworkMessageInfo& info);
  // The police car of a contact counted on this device, or none.
  const SceneObject* PoliceCarOf(const Contact& contact) const;

  int currentHits_ = 0;
  std::map<const SceneObject*, float> lastTouch_;  // by police car: game time of its last touch
};

}  // namespace redline
