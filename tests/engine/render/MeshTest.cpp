// Primitive shapes, OBJ files and meshes named in scene data.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Errors.h"
#include "harness/Harness.h"
#include "render/MeshRenderer.h"
#include "render/ObjMeshLoader.h"
#include "render/PrimitiveMesh.h"
#include "render/RenderTypes.h"

namespace redline::testing {
namespace {

// Volume enclosed by the triangles (divergence theorem): positive only when every triangle
// faces outwards, and right only when the surface is closed.
float SignedVolume(const Mesh& m) {
  float v = 0.0f;
  const auto& p = m.Vertices();
  const auto& i = m.Indices();
  for (std::size_t t = 0; t < i.size(); t += 3) v += Vector3::Dot(p[i[t]], Vector3::Cross(p[i[t + 1]], p[i[t + 2]])) / 6.0f;
  return v;
}

float Area(const Mesh& m) {
  float a = 0.0f;
  const auto& p = m.Vertices();
  const auto& i = m.Indices();
  for (std::size_t t = 0; t < i.size(); t += 3) a += Vector3::Cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).Magnitude() / 2.0f;
  return a;
}

// Every triangle is wound so its cross product agrees with its corners' normals.
void ExpectWoundOutwards(const Mesh& m) {
  const auto& p = m.Vertices();
  const auto& n = m.Normals();
  const auto& i = m.Indices();
  for (std::size_t t = 0; t < i.size(); t += 3) {
    const Vector3 cross = Vector3::Cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
    for (int k = 0; k < 3; ++k) ASSERT_GT(Vector3::Dot(cross, n[i[t + k]]), 0.0f) << m.Name() << " triangle " << t / 3;
  }
  for (const Vector3& normal : n) ASSERT_NEAR(normal.Magnitude(), 1.0f, 1e-4f) << m.Name();
}

TEST(PrimitiveMesh, ShapesHaveTheirSizeAndFaceOutwards) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    const char* name;
    Vector3 extent;  // BoundsMax; BoundsMin is its negative except for the plane's y
    float volume;    // 0: an open surface
    float tolerance;
  };
  const Case cases[] = {
      {"box", {0.5f, 0.5f, 0.5f}, 1.0f, 1e-5f},
      {"sphere", {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f, 0.03f},
      {"cylinder", {0.5f, 1.0f, 0.5f}, kPi * 0.25f * 2.0f, 0.02f},
      {"capsule", {0.5f, 1.0f, 0.5f}, kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
      {"plane", {5.0f, 0.0f, 5.0f}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shape = PrimitiveMesh::FromName(c.name);
    ASSERT_TRUE(shape);
    const std::shared_ptr<const Mesh> m = PrimitiveMesh::Get(*shape);
    EXPECT_EQ(m, PrimitiveMesh::Get(*shape));  // built once and shared
    EXPECT_EQ(m->Name(), c.name);
    ExpectWoundOutwards(*m);
    for (int axis = 0; axis < 3; ++axis) {
      const float hi[3] = {m->BoundsMax().x, m->BoundsMax().y, m->BoundsMax().z};
      const float lo[3] = {m->BoundsMin().x, m->BoundsMin().y, m->BoundsMin().z};
      const float want[3] = {c.extent.x, c.extent.y, c.extent.z};
      EXPECT_NEAR(hi[axis], want[axis], 1e-5f);
      EXPECT_NEAR(lo[axis], -want[axis], 1e-5f);
    }
    if (c.volume > 0.0f) {
      EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
    } else {
      EXPECT_NEAR(Area(*m), 100.0f, 1e-3f);
      for (const Vector3& n : m->Normals()) EXPECT_EQ(n, Vector3::Up());
    }
  }
  EXPECT_FALSE(PrimitiveMesh::FromName("Box"));
  EXPECT_FALSE(PrimitiveMesh::FromName("cube"));
}

TEST(ObjMeshLoader, TriangulatesFacesMirrorsXAndKeepsTheOutsideOut) {
  // A unit cube written as a modelling tool would: right-handed, quads wound counter-clockwise
  // seen from outside, normals shared per face, a comment and a group.
  const std::string cube = R"(# cube
o Cube
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
vn 0 0 -1
vn 0 0 1
vn -1 0 0
vn 1 0 0
vn 0 -1 0
vn 0 1 0
g sides
f 1//1 4//1 3//1 2//1
f 5//2 6//2 7//2 8//2
f 1//3 5//3 8//3 4//3
f 2//4 3//4 7//4 6//4
f 1//5 2//5 6//5 5//5
f 4//6 8//6 7//6 3//6
)";
  const auto m = ObjMeshLoader::Parse(cube, "models/Cube.obj");
  EXPECT_EQ(m->TriangleCount(), 12u);
  EXPECT_EQ(m->Vertices().size(), 24u);  // a corner per (position, normal) pair
  ExpectWoundOutwards(*m);
  EXPECT_NEAR(SignedVolume(*m), 1.0f, 1e-5f);

  // A lone triangle at +x, without normals: mirrored to -x, its computed normal still faces
  // the side it was seen from (+z in the file, counter-clockwise).
  const auto tri = ObjMeshLoader::Parse("v 1 0 0\nv 2 0 0\nv 1 1 0\nf 1 2 3\n", "tri.obj");
  ASSERT_EQ(tri->Vertices().size(), 3u);
  EXPECT_FLOAT_EQ(tri->BoundsMin().x, -2.0f);
  EXPECT_FLOAT_EQ(tri->BoundsMax().x, -1.0f);
  for (const Vector3& n : tri->Normals()) EXPECT_EQ(n, Vector3::Forward());
  ExpectWoundOutwards(*tri);

  // Negative (relative) indices and a pentagon fan.
  const auto penta = ObjMeshLoader::Parse("v 0 0 0\nv 1 0 0\nv 1.5 1 0\nv 0.5 2 0\nv -0.5 1 0\nf -5 -4 -3 -2 -1\n", "p.obj");
  EXPECT_EQ(penta->TriangleCount(), 3u);
  ExpectWoundOutwards(*penta);
}

TEST(ObjMeshLoader, RefusesFilesWithoutUsableFaces) {
  const char* bad[] = {
      "",                                  // nothing
      "v 0 0 0\nv 1 0 0\nv 0 1 0\n",       // points only
      "v 0 0 0\nv 1 0 0\nf 1 2 7\n",       // a face past the last vertex
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//4 2//4 3//4\n",  // a missing normal
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ObjMeshLoader::Parse(text, "bad.obj"), MeshLoadError);
  }
}

struct MeshScene : ::testing::Test {
  MeshScene() { RegisterRenderTypes(); }
  Harness h;
  Device& d = h.AddDevice();

  void AddScene(const std::string& mesh) {
    h.AddSceneText("S", R"({"objects":[{"name":"A","components":[{"type":"MeshRenderer","fields":{"mesh":)" + mesh +
                            R"(}}]},{"name":"B","components":[{"type":"MeshRenderer","fields":{"mesh":)" + mesh + "}}]}]}");
  }
  MeshRenderer* Renderer(const char* object) { return Harness::FindObject(d, object)->GetComponent<MeshRenderer>(); }
};

TEST_F(MeshScene, ScenesNamePrimitivesAndObjFilesSharedOnTheDevice) {
  h.AddAssetText("models/Tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  AddScene(R"("models/Tri.obj")");
  h.LoadScene(d, "S");
  ASSERT_TRUE(Renderer("A")->mesh);
  EXPECT_EQ(Renderer("A")->mesh->TriangleCount(), 1u);
  EXPECT_EQ(Renderer("A")->mesh, Renderer("B")->mesh);  // parsed once

  AddScene(R"("capsule")");
  h.LoadScene(d, "S");
  h.Step();
  EXPECT_EQ(Renderer("A")->mesh, PrimitiveMesh::Get(PrimitiveShape::Capsule));
}

TEST_F(MeshScene, AnUnknownMeshFailsTheLoadNamingIt) {
  struct Case {
    const char* mesh;
    const char* error;
  };
  h.AddAssetText("models/Empty.obj", "# nothing here\n");
  const Case cases[] = {
      {R"("cube")", "unknown mesh 'cube'"},
      {R"("models/Gone.obj")", "no mesh file 'models/Gone.obj'"},
      {R"("models/Empty.obj")", "no faces"},
      {"3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    AddScene(c.mesh);
    try {
      h.LoadScene(d, "S");
      ADD_FAILURE() << "loaded";
    } catch (const PlatformError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("mesh"), std::string::npos) << e.what();  // the path in the file
    }
  }
}

}  // namespace
}  // namespace redline::testing
