#pragma once

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"

namespace redline {

// A one-time camera fly-in at the start of a match: every device snaps the camera to
// startPoint on its first frame; the master sends the buffered "StartIntroCamera" to all, so
// each device (late joiners too) flies to endPoint over moveDuration, holds a second and
// removes its own camera object.
class IntroCamera : public NetworkCallbacksComponent, public RemoteCalls<IntroCamera> {
  REDLINE_COMPONENT(IntroCamera)
 public:
  static void Describe(TypeBuilder<IntroCamera>& t) {
    t.Field("startPoint", &IntroCamera::startPoint)
        .Field("endPoint", &IntroCamera::endPoint)
        .Field("moveDuration", &IntroCamera::moveDuration);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<IntroCamera>& t) {
    t.Add("StartIntroCamera", &IntroCamera::StartIntroCamera);
  }

  Ref<SceneObject> startPoint;
  Ref<SceneObject> endPoint;
  float moveDuration = 3.0f;

  bool IsRunning() const { return isRunning_; }

  void OnFirstFrame() override;

 private:
  void StartIntroCamera(const NetworkMessageInfo& info);
  Routine MoveCamera();

  bool isRunning_ = false;
};

}  // namespace redline
