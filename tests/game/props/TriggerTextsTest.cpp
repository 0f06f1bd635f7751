// Trigger pictures and texts: who sets them off, how they show and fade, that entries during
// a show are ignored, the secret's once a visit and the hint's once ever on the device.
#include <memory>
#include <vector>

#include "PropsWorld.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/prefs/LocalPreferences.h"
#include "props/FadeOnceTrigger.h"
#include "props/ShowImageOnTouch.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

// A "Player" car and an untagged crate beside a trigger pad that carries the component.
std::string Pad(const std::string& component) {
  // The component must be one complete JSON object, as it is placed after the collider in the
  // pad's list. The result is a bare run of objects that callers can join to others with a comma.
  return Obj("Pad", R"({"type": "BoxCollider", "fields": {"isTrigger": true}}, )" + component) + ", " +
         Obj("Car", R"({"type": "BoxCollider"})", R"(, "tag": "Player")") + ", " + Obj("Crate", R"({"type": "BoxCollider"})");
}

// The picture shows for 1 s (8 frames) and fades over 0.5 s (4 frames).
struct Picture : PropsWorld {
  Picture() {
    Load(Obj("Picture", R"({"type": "Image", "fields": {"color": [0.2, 0.4, 0.6, 1]}})") + ", " +
         Pad(R"({"type": "ShowImageOnTouch", "fields": {"imageToShow": {"object": "Picture"}, "displayTime": 1,
                 "fadeDuration": 0.5}})"));
    // This first frame lets the components start, which hides the picture; it is authored with
    // alpha 1, so the hiding can be seen.
    h.Step();
  }
  Image& Shown() { return Get<Image>("Picture"); }
  float Alpha() { return Shown().GetColor().a; }
  // Each value is read after its step, so the first entry is the alpha one frame after the call,
  // not at the touch.
  std::vector<float> Alphas(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      h.Step();
      out.push_back(Alpha());
    }
    return out;
  }
  bool Showing() { return Get<ShowImageOnTouch>("Pad").isShowing; }
};

// Entry n is the alpha after n frames. The 1 s runs out in frame 8, which already takes the first
// fade step of 0.125 / 0.5 = 0.25, giving 0.75. The alpha reaches 0 in frame 11, and frame 12
// shows that it stays there.
const std::vector<float> kShowAndFade = {1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0};

TEST_F(Picture, IsHiddenUntilAPlayerTouchesThenShowsAndFades) {
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(Shown().GetColor(), Color(0.2f, 0.4f, 0.6f, 0.0f)) << "only the alpha changes";
  Enter("Pad", "Crate");
  h.Step(3);
  EXPECT_EQ(Alpha(), 0.0f) << "not a player";
  Enter("Pad", "Car");
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Alphas(12), kShowAndFade);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Shown().GetColor(), Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(Picture, TouchesDuringAShowAreIgnoredAndOneAfterItShowsAgain) {
  Enter("Pad", "Car");
  std::vector<float> alphas = Alphas(8);
  Enter("Pad", "Car");  // while it fades
  for (float a : Alphas(4)) alphas.push_back(a);
  EXPECT_EQ(alphas, kShowAndFade);
  Enter("Pad", "Car");
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Alphas(12), kShowAndFade);
}

TEST_F(Picture, APadHiddenMidShowHidesThePictureAndShowsItAgainLater) {
  Enter("Pad", "Car");
  h.Step(3);
  // The reference is taken while the pad is active, because Named finds active objects only and
  // would throw once the pad is hidden.
  SceneObject& pad = Named("Pad");
  On([&] { pad.SetActive(false); });
  EXPECT_EQ(Alpha(), 0.0f);
  h.Step(20);
  EXPECT_EQ(Alpha(), 0.0f);
  On([&] { pad.SetActive(true); });
  Enter("Pad", "Car");
  EXPECT_EQ(Alpha(), 1.0f);
  // The full sequence from the start shows that nothing is left of the show cut off after 3
  // frames.
  EXPECT_EQ(Alphas(12), kShowAndFade);
}

// The secret fades in over 2 s (16 frames), holds 0.5 s (4 frames) and fades out over 2 s.
struct Secret : PropsWorld {
  // Extra fields are appended inside the component's field object, so a non-empty string has to
  // begin with a comma.
  void Open(const std::string& fields = "") {
    Load(Obj("Message", R"({"type": "Label", "fields": {"text": "old"}})") + ", " +
         Pad(R"({"type": "TextTriggerFade", "fields": {"messageText": {"object": "Message"})" + fields + "}}"));
    h.Step();
  }
  Label& Message() { return Get<Label>("Message"); }
  float Alpha() { return Message().GetColor().a; }
};

TEST_F(Secret, TheFirstPlayerEntryFadesTheMessageInHoldsItAndFadesItOut) {
  Open();
  EXPECT_EQ(Alpha(), 0.0f);
  Enter("Pad", "Crate");
  h.Step(4);
  EXPECT_EQ(Message().Text(), "old") << "not a player";
  Enter("Pad", "Car");
  EXPECT_EQ(Message().Text(), "You found a secret!");
  // 8 frames are 1 s of the 2 s fade, hence half the alpha.
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  h.Step(4);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(Secret, ShowsOncePerSceneVisit) {
  Open(R"(, "message": "Hidden road")");
  Enter("Pad", "Car");
  // A whole show takes 16 + 4 + 16 = 36 frames, so it is over by now.
  h.Step(40);
  EXPECT_EQ(Message().Text(), "Hidden road");
  // Clearing the text makes a second show detectable by its text as well as by its alpha.
  Message().SetText("");
  Enter("Pad", "Car");
  h.Step(8);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(Message().Text(), "") << "coming back shows nothing";

  Open(R"(, "message": "Hidden road")");  // the scene loads again
  Enter("Pad", "Car");
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
}

// The hint: a player, the marked object at the origin, the panel with its picture and a chime.
// It fades over 0.5 s (4 frames) and stays 1 s (8 frames).
struct Hint : PropsWorld {
  // The marker is at the origin and the car on the x axis, so playerX is the distance between
  // them. The hint works from that distance and has no trigger volume.
  void Open(float playerX, const std::string& fields = "", bool panelPicture = true) {
    Load(Obj("Car", "", R"(, "position": [)" + std::to_string(playerX) + ", 0, 0]") + ", " + Obj("Marker") + ", " +
         Obj("Panel", panelPicture ? R"({"type": "Image"})" : "") + ", " + Obj("Chime", R"({"type": "AudioSource"})") +
         R"(, {"name": "Hint", "components": [{"type": "FadeOnceTrigger", "fields": {"player": {"object": "Car"},
           "triggerObject": {"object": "Marker"}, "panel": {"object": "Panel"}, "soundEffect": {"object": "Chime"},
           "fadeDuration": 0.5, "visibleDuration": 1)" + fields + "}}]}");
    // Both pointers are taken before the first frame, which may hide the panel and put it out of
    // reach of the search. The chime gets its clip here too, since a hint already in range fires
    // on that frame.
    panel = &Named("Panel");
    chime = &Get<AudioSource>("Chime");
    chime->clip = std::make_shared<AudioClip>("chime", 1, 8000, std::vector<float>(8000, 0.1f));
    h.Step();
  }
  float Alpha() { return panel->GetComponent<Image>()->GetColor().a; }
  int Stored() { return d->Preferences().GetInt("PanelShownOnce", 0); }
  void Approach() {
    At("Car").SetPosition({1.5f, 0, 0});
    h.Step();
  }

  SceneObject* panel = nullptr;
  AudioSource* chime = nullptr;
};

TEST_F(Hint, ComingNearStoresTheKeyAtOnceThenShowsThePanelWithItsSound) {
  Open(10);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Alpha(), 0.0f);
  h.Step(3);
  EXPECT_FALSE(panel->ActiveSelf()) << "still far away";
  const int saves = d->Preferences().SaveCount();
  Approach();
  EXPECT_EQ(Stored(), 1);
  // Exactly one save in the very frame of the approach, before the panel has begun to fade in.
  EXPECT_EQ(d->Preferences().SaveCount(), saves + 1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(chime->IsPlaying());
  EXPECT_EQ(Alpha(), 0.0f);
  h.Step(2);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  h.Step(2);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  h.Step(8);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  h.Step(2);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  EXPECT_TRUE(panel->ActiveSelf());
  h.Step(2);
  EXPECT_EQ(Alpha(), 0.0f);
  // The panel is switched off one frame after its alpha reaches 0.
  h.Step();
  EXPECT_FALSE(panel->ActiveSelf());
  At("Car").SetPosition({10, 0, 0});
  h.Step();
  Approach();
  EXPECT_FALSE(panel->ActiveSelf()) << "once only";
}

TEST_F(Hint, FiresOnTheFirstFrameOnlyWithinTwoUnits) {
  for (auto [x, fires] : {std::pair{1.0f, true}, std::pair{1.99f, true}, std::pair{2.0f, false}, std::pair{2.01f, false}}) {
    // Without clearing the stored key, the first distance that fires would keep the later ones
    // from being tested.
    d->Preferences().DeleteAll();
    Open(x);
    EXPECT_EQ(panel->ActiveSelf(), fires) << x;
    EXPECT_EQ(Stored(), fires ? 1 : 0) << x;
  }
}

TEST_F(Hint, OnceAnyHintHasFiredNoneShowsAgainAlsoAfterARelaunch) {
  Open(10);
  Approach();
  ASSERT_TRUE(panel->ActiveSelf());
  // Relaunching gives a new device object, so panel and chime must not be used again until Open
  // has set them.
  d = &h.Relaunch(*d);  // killed: the key was saved at once
  Open(1);
  h.Step(20);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(chime->IsPlaying());
}

// With no Image on the panel, Alpha cannot be called here; the panel's active state and the silent
// chime are checked instead.
TEST_F(Hint, APanelWithoutAPictureIsLeftAsItIsButTheKeyIsStored) {
  Open(10, "", false);
  EXPECT_TRUE(panel->ActiveSelf());
  Approach();
  EXPECT_EQ(Stored(), 1);
  EXPECT_FALSE(chime->IsPlaying());
  h.Step(20);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(Hint, NoFadeTimeShowsAndHidesAtOnce) {
  // The field then appears twice in the JSON, and the later value, 0, is the one that counts.
  Open(10, R"(, "fadeDuration": 0)");
  Approach();
  EXPECT_EQ(Alpha(), 1.0f);
  h.Step(8);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace redline::testing
