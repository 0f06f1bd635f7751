#pragma once

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"
#include "physics/Contact.h"
#include "ui/Label.h"

namespace redline {

// The racer's hit count and defeat, on the racer car template. The racer's own device counts
// each collision with a body tagged "PoliceCar"; from maxHits on, every hit sends
// "TriggerDefeat" to the room. Each device then shows the car's defeat panel and, showTime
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
        .Field("hitCountText", &RacerCar::hitCountText);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<RacerCar>& t) {
    t.Add("TriggerDefeat", &RacerCar::TriggerDefeat);
  }

  int maxHits = 10;
  Ref<SceneObject> defeatPanel;  // part of the racer template
  float showTime = 5.0f;         // seconds the panel stays before the return to the menu
  Ref<Label> hitCountText;       // optional; the count as logged, on the racer's own screen

  int CurrentHits() const { return currentHits_; }

  void OnContactEnter(const Contact& contact) override;

 private:
  void TriggerDefeat(const NetworkMessageInfo& info);

  int currentHits_ = 0;
};

}  // namespace redline
