// The 3D scene in the window: meshes in their colours, the sun, shadows by the quality
// setting, particles and world labels.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "render/ObjMeshLoader.h"
#include "render/ParticleSystem.h"
#include "ui/WorldLabel.h"

namespace redline::testing {
namespace {

using SceneRenderTest = SceneFixture;

// A unit cube as a modelling tool writes it: right-handed, faces counter-clockwise outside.
constexpr const char* kCubeObj = R"(v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
f 1 4 3 2
f 5 6 7 8
f 1 5 8 4
f 2 3 7 6
f 4 8 7 3
f 1 2 6 5
)";

// Three boxes of one size face the camera in a row and differ only in colour and in how their
// triangles come about: built in, mirrored by a negative scale, or parsed from OBJ text. Equal
// brightness on their fronts shows that winding and normals came out right for each.
TEST_F(SceneRenderTest, MeshesShowInTheirMaterialColoursWhereTheCameraSeesThem) {
  Ground();
  Box("Plain", {-3, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color::Red());
  // Mirrored: its triangles wind the other way on screen and must not be culled as backs.
  Box("Mirrored", {0, 0.75f, 0}, {-1.5f, 1.5f, 1.5f}, Color::Green());
  // Made as a built-in box first, then given the parsed cube as its mesh, so its transform and
  // colour are set the same way as for its neighbours.
  MeshRenderer& obj = Box("Obj", {3, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color::Blue());
  h.With(d, [&] { obj.mesh = ObjMeshLoader::Parse(kCubeObj, "cube"); });
  MainCamera({0, 2, -10}, {5, 0, 0});
  // Behind the camera and a little above: the faces it sees are lit.
  Sun({20, 0, 0});
  const Screenshot shot = Shot();

  // Rows count from the bottom, so this samples just under the window's top edge.
  EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight - 3), GlRenderer::kDefaultSky)) << "sky above the horizon";
  const Color ground = At(shot, {-6, 0, -4});
  EXPECT_NEAR(ground.r, ground.g, 0.02f);
  EXPECT_NEAR(ground.g, ground.b, 0.12f) << "grey ground (a touch of sky in its ambient)";
  EXPECT_GT(Luma(ground), 0.3f);

  struct Face {
    Vector3 at;
    int channel;
  };
  // The boxes are 1.5 deep around z = 0, which puts their front faces at z = -0.75. The points lie
  // 0.01 in front of them, towards the camera.
  const Face faces[] = {{{-3, 0.75f, -0.76f}, 0}, {{0, 0.75f, -0.76f}, 1}, {{3, 0.75f, -0.76f}, 2}};
  const Color plain = At(shot, faces[0].at);
  for (const Face& f : faces) {
    const Color c = At(shot, f.at);
    const float mine[] = {c.r, c.g, c.b};
    // A box's own channel must match the red of the plain box, since the fronts are turned to the
    // sun alike. The other two channels must stay near black.
    for (int ch = 0; ch < 3; ++ch) {
      if (ch == f.channel) EXPECT_NEAR(mine[ch], plain.r, 0.03f) << "lit like the plain box's front, channel " << ch;
      else EXPECT_LT(mine[ch], 0.1f) << "channel " << ch << " of the box at x = " << f.at.x;
    }
  }
  // The ground and the three boxes.
  EXPECT_EQ(renderer->LastMeshStats().drawn, 4);
}

// Isolates the sun's share by subtraction. The first shot, at intensity 0, holds the ambient light
// alone; each case then takes a new shot and looks at how much the top face gained over it.
TEST_F(SceneRenderTest, TheSunLightsTheFacesTurnedToItInItsColourTimesItsIntensity) {
  Box("Box", {0, 0.5f, 0}, {1, 1, 1}, Color::White());
  MainCamera({0, 4, -6}, {30, 0, 0});
  DirectionalLight& sun = Sun({90, 0, 0});  // straight down: the top is lit, the sides are not
  // The box stands on y = 0 and is 1 high, so y = 1 is its top face and z = -0.51 lies just before
  // its front. The camera looks down at 30 degrees and sees both.
  auto faces = [&] {
    const Screenshot shot = Shot();
    return std::pair{At(shot, {0, 1, 0.1f}), At(shot, {0, 0.5f, -0.51f})};
  };
  sun.intensity = 0.0f;
  const auto [darkTop, darkSide] = faces();
  struct Case {
    Color color;
    float intensity;
    Color minGain, maxGain;  // on the top face, per channel
  };
  // At intensity 0.3 a white face should gain about 0.3, hence 0.26 to 0.34. Full intensity gets a
  // wide range, because a channel on screen stops at 1 and the ambient light already uses part of
  // that. Blue light must leave red and green within 0.01 of the dark shot.
  const Case cases[] = {
      {Color::White(), 1.0f, {0.6f, 0.6f, 0.6f}, {1, 1, 1}},
      {Color::White(), 0.3f, {0.26f, 0.26f, 0.26f}, {0.34f, 0.34f, 0.34f}},
      {Color::Blue(), 1.0f, {-0.01f, -0.01f, 0.6f}, {0.01f, 0.01f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "intensity " << c.intensity << ", red " << c.color.r);
    sun.color = c.color;
    sun.intensity = c.intensity;
    const auto [top, side] = faces();
    const Color gain = top - darkTop;
    EXPECT_GE(gain.r, c.minGain.r);
    EXPECT_LE(gain.r, c.maxGain.r);
    EXPECT_GE(gain.g, c.minGain.g);
    EXPECT_LE(gain.g, c.maxGain.g);
    EXPECT_GE(gain.b, c.minGain.b);
    EXPECT_LE(gain.b, c.maxGain.b);
    EXPECT_TRUE(Near(side, darkSide, 0.01f)) << "a side face gets none of a light from straight above";
  }
  // Without a sun the scene is still there in the ambient light alone.
  h.With(d, [&] { Objects::Destroy(sun.Object()); });
  Step();
  EXPECT_TRUE(Near(faces().first, darkTop, 0.01f));
  // Rules out a black picture, for which the comparison above would hold as well.
  EXPECT_GT(Luma(darkTop), 0.15f);
}

// A plate held up over the ground in light from straight above: its shadow falls right under it.
struct ShadowScene : SceneFixture {
  void SetUp() override {
    SceneFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so control comes back here.
    // Without this check the scene would be built although the window and renderer were never
    // made.
    if (IsSkipped()) return;
    ground = &Ground();
    plate = &Box("Plate", {0, 3, 0}, {4, 0.2f, 4}, Color::White());
    // The eye is at 1.5, lower than the plate's underside at 2.9, so the shaded ground is in view
    // and not covered by the plate.
    MainCamera({0, 1.5f, -12}, {3, 0, 0});
    sun = &Sun({90, 0, 0});
  }
  // Ground brightness under the plate against out in the open.
  std::pair<float, float> ShadedAndOpen() {
    // The plate reaches from -2 to 2 in x and z. The origin is therefore under its middle, and x =
    // 6 is 4 metres clear of its edge but still on the ground, which ends at 20.
    const Screenshot shot = Shot();
    return {Luma(At(shot, {0, 0, 0})), Luma(At(shot, {6, 0, 0}))};
  }
  MeshRenderer* ground = nullptr;
  MeshRenderer* plate = nullptr;
  DirectionalLight* sun = nullptr;
};

TEST_F(ShadowScene, ShadowsFollowTheQualitySettingTheSunAndEachRenderersFlags) {
  struct Case {
    const char* name;
    ShadowQuality quality;
    bool sunCasts, plateCasts, groundReceives;
    bool shadowed;
  };
  // The last four rows each break one link in the chain from sun to plate to ground, and any one
  // of them is enough to remove the shadow.
  const Case cases[] = {
      {"all", ShadowQuality::All, true, true, true, true},
      {"hard only", ShadowQuality::HardOnly, true, true, true, true},
      {"off", ShadowQuality::Off, true, true, true, false},
      {"sun casts none", ShadowQuality::All, false, true, true, false},
      {"plate casts none", ShadowQuality::All, true, false, true, false},
      {"ground takes none", ShadowQuality::All, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetShadows(c.quality);
    sun->castShadows = c.sunCasts;
    plate->castShadows = c.plateCasts;
    ground->receiveShadows = c.groundReceives;
    // This renders a frame with the settings just made, so the statistics read below belong to
    // this case.
    const auto [shaded, open] = ShadedAndOpen();
    if (c.shadowed) {
      EXPECT_LT(shaded, open - 0.25f);
      EXPECT_EQ(renderer->LastMeshStats().shadows, c.quality);
    } else {
      EXPECT_NEAR(shaded, open, 0.02f);
    }
    // The caster count follows the shadow map, not the visible shadow. The ground casts too, so a
    // drawn map has 2 casters, or 1 when the plate's flag is off. "Ground takes none" still counts
    // 2, since receiving is a separate matter; with shadows off or a sun that casts none it is 0.
    const bool mapDrawn = c.quality != ShadowQuality::Off && c.sunCasts;
    EXPECT_EQ(renderer->LastMeshStats().shadowCasters, mapDrawn ? (c.plateCasts ? 2 : 1) : 0);
  }
}

TEST_F(ShadowScene, AllShadowsHaveSoftEdgesAndHardOnlyOnesDoNot) {
  // Across the shadow's right edge (x = 2) along the ground under the plate.
  auto penumbra = [&](ShadowQuality q) {
    SetShadows(q);
    const Screenshot shot = Shot();
    // Both points share y and z and the camera is not turned sideways, so they fall on one pixel
    // row and the second row number is not needed.
    const auto [x0, y] = PixelOf({1.0f, 0, 0});
    const auto [x1, unused] = PixelOf({3.0f, 0, 0});
    const float dark = Luma(shot.At(x0, y)), light = Luma(shot.At(x1, y));
    EXPECT_LT(dark, light - 0.25f);
    int between = 0;
    for (int x = x0; x <= x1; ++x) {
      const float l = Luma(shot.At(x, y));
      // Counts pixels that are clearly neither shadow nor light, leaving out a tenth of the span
      // at each end. With dark at 0.2 and light at 0.7, only values between 0.25 and 0.65 count.
      if (l > dark + 0.1f * (light - dark) && l < light - 0.1f * (light - dark)) ++between;
    }
    return between;
  };
  EXPECT_LE(penumbra(ShadowQuality::HardOnly), 1);
  EXPECT_GE(penumbra(ShadowQuality::All), 3);
}

// Two bursts of five still particles are set up side by side, and a wall stands nearer the camera
// than the second. One picture thus shows both a visible burst and the depth test against solid
// meshes.
TEST_F(SceneRenderTest, ParticleBurstsShowAsBillboardsInFrontOfTheSceneUntilTheyDie) {
  Ground();
  MainCamera({0, 1, -8}, {0, 0, 0});
  Sun({50, 0, 0});
  h.With(d, [&] {
    SceneObject& o = Objects::Create("Sparks");
    o.GetTransform().SetPosition({-1.5f, 1, 0});
    auto& p = o.AddComponent<ParticleSystem>();
    p.startSpeed = 0.0f;  // they stay where the burst threw them
    p.startSize = 1.0f;
    p.startColor = Color::Green();
    p.burstCount = 5;
    p.startLifetimeMin = p.startLifetimeMax = 1.0f;
    p.duration = 1.0f;
    SceneObject& hidden = Objects::Create("Hidden");
    hidden.GetTransform().SetPosition({1.5f, 1, 0});
    auto& q = hidden.AddComponent<ParticleSystem>();
    q.startSpeed = 0.0f;
    q.startColor = Color::Green();
    q.burstCount = 5;
    q.startLifetimeMin = q.startLifetimeMax = 1.0f;
    q.duration = 1.0f;
  });
  Box("Wall", {1.5f, 1, -2}, {1.5f, 1.5f, 0.2f}, Color::Red());
  const Screenshot shot = Shot();
  const Color spark = At(shot, {-1.5f, 1, 0});
  EXPECT_GT(spark.g, 0.8f);
  EXPECT_LT(spark.r, 0.2f);
  // A point 0.6 above the burst's centre must look like the background beside it at the same
  // height, so the particle's square corners and surroundings add no colour.
  EXPECT_TRUE(Near(At(shot, {-1.5f, 1.6f, 0}), At(shot, {-3.0f, 1.6f, 0}), 0.03f)) << "a disc half a metre across";
  EXPECT_GT(At(shot, {1.5f, 1, -2.11f}).r, 0.5f) << "behind the wall: hidden";
  // Five from each system: the count includes the particles hidden by the wall.
  EXPECT_EQ(renderer->LastParticleCount(), 10);

  // At 1/60 second a frame, these 60 frames together with the shots before and after come to 62,
  // just over one second.
  h.Step(d, 60);  // past their one-second lives
  const Color after = At(Shot(), {-1.5f, 1, 0});
  EXPECT_LT(after.g, 0.8f);
  EXPECT_EQ(renderer->LastParticleCount(), 0);
}

// Both labels have the same text and size; only their depth against the board differs, at z = -1
// before the left one and z = 1 behind the right one.
TEST_F(SceneRenderTest, WorldLabelsFaceTheScreenAndHideBehindWhatStandsInFrontOfThem) {
  Ground();
  MainCamera({0, 1, -8}, {0, 0, 0});
  Sun({50, 0, 0});
  Box("Left", {-2, 1, 0}, {3, 2, 0.2f}, Color::Red());
  Box("Right", {2, 1, 0}, {3, 2, 0.2f}, Color::Red());
  auto label = [&](const char* name, Vector3 at) {
    h.With(d, [&] {
      SceneObject& o = Objects::Create(name);
      o.GetTransform().SetPosition(at);
      auto& l = o.AddComponent<WorldLabel>();
      l.text = "MMM";
      l.color = Color::White();
      l.fontSize = 40;
      l.characterSize = 0.02f;
    });
  };
  label("InFront", {-2, 1, -1});
  label("Behind", {2, 1, 1});
  const Screenshot shot = Shot();
  // Counts near-white pixels in a 121 by 51 window around a point. Testing green and blue is
  // enough to tell the text from the red boards, which have little of either.
  auto whiteIn = [&](Vector3 centre) {
    const auto [cx, cy] = PixelOf(centre);
    int n = 0;
    for (int y = cy - 25; y <= cy + 25; ++y)
      for (int x = cx - 60; x <= cx + 60; ++x)
        if (const Color c = shot.At(x, y); c.g > 0.8f && c.b > 0.8f) ++n;
    return n;
  };
  EXPECT_GT(whiteIn({-2, 1, -1}), 100) << "the label before the left board";
  EXPECT_EQ(whiteIn({2, 1, 1}), 0) << "the label behind the right board";
}

}  // namespace
}  // namespace redline::testing
