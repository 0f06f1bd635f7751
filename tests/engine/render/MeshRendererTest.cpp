// Shared materials and a renderer's own copy; lights turned through their object.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "render/DirectionalLight.h"
#include "render/MeshRenderer.h"
#include "render/RenderTypes.h"

namespace redline::testing {
namespace {

// h and d are declared below the constructor, yet both are initialised before its body runs, so
// the body can already load a scene. Their order matters too, as d comes from h.
struct RenderScene : ::testing::Test {
  RenderScene() {
    RegisterRenderTypes();
    // Stored with its .json extension, while the scenes refer to it as "materials/Paint" without
    // one. It is added before LoadScene, which needs it to resolve CarA and CarB.
    h.AddAssetText("materials/Paint.json", R"({"type":"Material","fields":{"color":[0.2,0.4,0.6]}})");
    h.AddSceneText("Garage", R"({"objects":[
      {"name":"CarA","components":[{"type":"MeshRenderer","fields":{"mesh":"box","material":"materials/Paint"}}]},
      {"name":"CarB","components":[{"type":"MeshRenderer","fields":{"mesh":"box","material":"materials/Paint"}}]},
      {"name":"Sign","components":[{"type":"MeshRenderer","fields":{"mesh":"plane","material":{"color":"#FF0000"}}}]},
      {"name":"Bare","components":[{"type":"MeshRenderer","fields":{"mesh":"sphere","castShadows":false}}]},
      {"name":"Sun","rotation":[50,-30,0],"components":[{"type":"DirectionalLight","fields":{"color":[1,0.9,0.8],"intensity":1.5}}]}]})");
    h.LoadScene(d, "Garage");
  }
  // Dereferences without a check, so the name must be an object in the loaded scene that carries a
  // MeshRenderer.
  MeshRenderer& Renderer(const char* name) { return *Harness::FindObject(d, name)->GetComponent<MeshRenderer>(); }

  Harness h;
  Device& d = h.AddDevice();
};

TEST_F(RenderScene, RecolouringOneRendererLeavesTheSharedMaterialAlone) {
  MeshRenderer& a = Renderer("CarA");
  MeshRenderer& b = Renderer("CarB");
  ASSERT_TRUE(a.SharedMaterial());
  EXPECT_EQ(a.SharedMaterial(), b.SharedMaterial());  // one asset on the device
  EXPECT_EQ(a.GetColor(), Color(0.2f, 0.4f, 0.6f));
  EXPECT_FALSE(a.HasOwnMaterial());

  // The first write gives CarA a material of its own, so CarB and the shared asset keep (0.2, 0.4,
  // 0.6).
  a.SetColor(Color::Red());
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_EQ(a.GetColor(), Color::Red());
  EXPECT_EQ(b.GetColor(), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(a.SharedMaterial()->color, Color(0.2f, 0.4f, 0.6f));
  Material& own = a.GetMaterial();
  EXPECT_EQ(&own, &a.GetMaterial());  // made once
  // Writing through the reference is enough to change what is drawn, because GetMaterial() returns
  // the renderer's own copy and DrawnMaterial() prefers that copy to the shared one.
  own.color = Color::Green();
  EXPECT_EQ(a.DrawnMaterial().color, Color::Green());

  // Writing the shared material shows on every renderer that has no copy of its own.
  b.SharedMaterial()->color = Color::Blue();
  EXPECT_EQ(b.GetColor(), Color::Blue());
  EXPECT_EQ(a.GetColor(), Color::Green());

  // A new shared material replaces the copy.
  auto chrome = std::make_shared<Material>();
  chrome->color = Color::Gray();
  // Dropping the copy here means the green set on it is lost: the colour now comes from the new
  // shared material.
  a.SetSharedMaterial(chrome);
  EXPECT_FALSE(a.HasOwnMaterial());
  EXPECT_EQ(a.GetColor(), Color::Gray());
}

TEST_F(RenderScene, InlineAndMissingMaterials) {
  EXPECT_EQ(Renderer("Sign").GetColor(), Color::Red());
  MeshRenderer& bare = Renderer("Bare");
  EXPECT_FALSE(bare.SharedMaterial());
  EXPECT_FALSE(bare.castShadows);
  EXPECT_EQ(bare.GetColor(), Color::White());
  // With no shared material, the white read above is a fallback. Recolouring must still go to a
  // copy, or every renderer without a material would turn black.
  bare.SetColor(Color::Black());
  EXPECT_EQ(bare.GetColor(), Color::Black());
  EXPECT_EQ(Material::Default().color, Color::White());  // the default is never written

  h.AddSceneText("Bad", R"({"objects":[{"name":"X","components":[{"type":"MeshRenderer","fields":{"material":"materials/Nope"}}]}]})");
  // A material path with no asset behind it fails the whole load instead of falling back to the
  // default as "Bare" does.
  EXPECT_THROW(h.LoadScene(d, "Bad"), PlatformError);
}

TEST_F(RenderScene, TheSunShinesAlongItsObjectsForwardAxis) {
  h.With(d, [&] {
    DirectionalLight* sun = DirectionalLight::Sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->color, Color(1.0f, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);

    // Pointing straight down at noon, level towards +Z at six.
    struct Case {
      Vector3 euler;
      Vector3 direction;
    };
    // Direction() is the object's +Z axis after rotation: a pitch of 90 about X tips it down, and
    // a yaw of 90 about Y swings it to +X.
    const Case cases[] = {{{90, 0, 0}, Vector3::Down()}, {{0, 0, 0}, Vector3::Forward()}, {{0, 90, 0}, Vector3::Right()}};
    for (const Case& c : cases) {
      sun->GetTransform().SetEulerAngles(c.euler);
      const Vector3 dir = sun->Direction();
      EXPECT_NEAR(dir.x, c.direction.x, 1e-5f);
      EXPECT_NEAR(dir.y, c.direction.y, 1e-5f);
      EXPECT_NEAR(dir.z, c.direction.z, 1e-5f);
    }
    // A disabled light no longer counts as the sun, and as the scene has no other, the lookup
    // returns null.
    sun->SetEnabled(false);
    EXPECT_EQ(DirectionalLight::Sun(), nullptr);
  });
}

}  // namespace
}  // namespace redline::testing
