#pragma once

#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// Turns about the vertical axis only, easing towards facing target (a fixed factor of 5 a
// second); a target straight above or below changes nothing.
class LookAtYOnly : public Component {
  REDLINE_COMPONENT(LookAtYOnly)
 public:
  static void Describe(TypeBuilder<LookAtYOnly>& t) { t.Field("target", &LookAtYOnly::target); }

  static constexpr float kTurnSpeed = 5.0f;

  Ref<SceneObject> target;

  void OnFrame() override;
};

// Hovers above followTarget with a bob, easing there at followSpeed, and looks at a point of
// interest drawn at random from lookTargets every changeLookInterval seconds. hoverHeight is
// read every frame.
class FloatFollowLook : public Component {
  REDLINE_COMPONENT(FloatFollowLook)
 public:
  static void Describe(TypeBuilder<FloatFollowLook>& t) {
    t.Field("followTarget", &FloatFollowLook::followTarget)
        .Field("lookTargets", &FloatFollowLook::lookTargets)
        .Field("followSpeed", &FloatFollowLook::followSpeed)
        .Field("hoverHeight", &FloatFollowLook::hoverHeight)
        .Field("floatAmplitude", &FloatFollowLook::floatAmplitude)
        .Field("floatFrequency", &FloatFollowLook::floatFrequency)
        .Field("rotationSpeed", &FloatFollowLook::rotationSpeed)
        .Field("changeLookInterval", &FloatFollowLook::changeLookInterval);
  }

  Ref<SceneObject> followTarget;
  std::vector<Ref<SceneObject>> lookTargets;
  float followSpeed = 3.0f;
  float hoverHeight = 2.0f;
  float floatAmplitude = 0.5f;
  float floatFrequency = 1.0f;  // radians a second
  float rotationSpeed = 2.0f;
  float changeLookInterval = 4.0f;

  SceneObject* CurrentLookTarget() const { return currentLookTarget_.Get(); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void PickLookTarget();

  Ref<SceneObject> currentLookTarget_;
  float nextLookTime_ = 0.0f;
};

// Hovers above target at the height set when it starts, with a bob, and looks at it. Without
// a target it warns once and switches itself off.
class FloatingFollower : public Component {
  REDLINE_COMPONENT(FloatingFollower)
 public:
  static void Describe(TypeBuilder<FloatingFollower>& t) {
    t.Field("target", &FloatingFollower::target)
        .Field("followSpeed", &FloatingFollower::followSpeed)
        .Field("rotationSpeed", &FloatingFollower::rotationSpeed)
        .Field("hoverHeight", &FloatingFollower::hoverHeight)
        .Field("floatAmplitude", &FloatingFollower::floatAmplitude)
        .Field("floatFrequency", &FloatingFollower::floatFrequency);
  }

  Ref<SceneObject> target;
  float followSpeed = 2.0f;
  float rotationSpeed = 5.0f;
  float hoverHeight = 2.0f;
  float floatAmplitude = 0.5f;
  float floatFrequency = 1.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Vector3 offset_;
};

// A looping sound on this object's source that plays while listener is within playDistance
// and pauses beyond it.
class PlayAudioByDistance : public Component {
  REDLINE_COMPONENT(PlayAudioByDistance)
 public:
  static void Describe(TypeBuilder<PlayAudioByDistance>& t) {
    t.Field("listener", &PlayAudioByDistance::listener)
        .Field("playDistance", &PlayAudioByDistance::playDistance)
        .Requires<AudioSource>();
  }

  Ref<SceneObject> listener;
  float playDistance = 10.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<AudioSource> audioSource_;
};

}  // namespace redline
