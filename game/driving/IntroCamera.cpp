/*
 * Works in two stages: the first frame places the camera locally, and a remote call then starts a
 * routine that interpolates from the start pose to the end pose. isRunning_ links the call and the
 * routine, so a repeated call starts no second flight.
 */
#include "driving/IntroCamera.h"

#include "core/Objects.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"

namespace redline {

void IntroCamera::OnFirstFrame() {
  if (SceneObject* start = startPoint.Get()) {
    const Transform& from = start->GetTransform();
    GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  }
  if (!NetworkSystem::Of(GetDevice()).Client().IsMaster()) return;
  if (NetworkView* view = NetworkView::Of(*this)) view->Call("StartIntroCamera", RemoteTarget::AllBuffered);
}

void IntroCamera::StartIntroCamera(const NetworkMessageInfo&) {
  if (!isRunning_) StartRoutine(MoveCamera());
}

Routine IntroCamera::MoveCamera() {
  isRunning_ = true;
  // Both poses are copied before the first wait, so moving the markers later does not bend the
  // path.
  const Vector3 fromPosition = startPoint->GetTransform().Position();
  const Quaternion fromRotation = startPoint->GetTransform().Rotation();
  const Vector3 toPosition = endPoint->GetTransform().Position();
  const Quaternion toRotation = endPoint->GetTransform().Rotation();
  Transform& camera = GetTransform();
  float elapsed = 0.0f;
  while (elapsed < moveDuration) {
    // With moveDuration 3, an elapsed 1.5 gives t 0.5. A moveDuration of zero skips the loop, so
    // the division never sees it.
    const float t = MathUtil::Clamp01(elapsed / moveDuration);
    camera.SetPositionAndRotation(MathUtil::Lerp(fromPosition, toPosition, t),
                                  Quaternion::Slerp(fromRotation, toRotation, t));
    elapsed += Time::FrameTime();
    co_await NextFrame{};
  }
  // The loop ends without drawing t = 1, so the exact end pose is set here.
  camera.SetPositionAndRotation(toPosition, toRotation);
  co_await WaitSeconds{1.0f};
  Objects::Destroy(Object());
}

}  // namespace redline
