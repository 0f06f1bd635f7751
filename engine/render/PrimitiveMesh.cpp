#include "render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace redline {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 24;  // around Y
constexpr int kRings = 16;     // pole to pole on a sphere

// Collects vertices and triangles; each triangle is turned to face the way its corners'
// normals point, and slivers (the collapsed corners at a pole) are left out.
class MeshBuilder {
 public:
  std::uint32_t Vertex(const Vector3& p, const Vector3& n) {
    vertices_.push_back(p);
    normals_.push_back(n.Normalized());
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 cross = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    if (cross.SqrMagnitude() < 1e-12f) return;
    if (Vector3::Dot(cross, normals_[a] + normals_[b] + normals_[c]) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Turns a profile of (radius, height) points with (radial, vertical) normals about Y.
  struct ProfilePoint {
    float radius, y, normalRadial, normalY;
  };
  void Revolve(const std::vector<ProfilePoint>& profile) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const ProfilePoint& p : profile) {
      for (int s = 0; s <= kSegments; ++s) {  // the seam is doubled so each slice has its own corners
        const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const float sx = std::sin(phi), cz = std::cos(phi);
        Vertex({p.radius * sx, p.y, p.radius * cz}, {p.normalRadial * sx, p.normalY, p.normalRadial * cz});
      }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (std::uint32_t s = 0; s < kSegments; ++s) {
        const std::uint32_t a = first + r * row + s;
        Quad(a, a + 1, a + row + 1, a + row);
      }
  }

  // A flat disc of radius r at height y facing up or down.
  void Disc(float r, float y, float facing) {
    const std::uint32_t centre = Vertex({0.0f, y, 0.0f}, {0.0f, facing, 0.0f});
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
      Vertex({r * std::sin(phi), y, r * std::cos(phi)}, {0.0f, facing, 0.0f});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s) Triangle(centre, centre + 1 + s, centre + 2 + s);
  }

  std::shared_ptr<const Mesh> Finish(std::string name) {
    return std::make_shared<const Mesh>(std::move(name), std::move(vertices_), std::move(normals_), std::move(indices_));
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<std::uint32_t> indices_;
};

// Half a sphere of radius r, from its pole (bottom: -1, top: +1) to the equator, lifted by yOffset.
void AddHemisphere(std::vector<MeshBuilder::ProfilePoint>& profile, float r, float yOffset, bool top) {
  const int rings = kRings / 2;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(top ? i : i - rings) / static_cast<float>(rings);  // -1..0 or 0..1
    const float theta = t * kPi * 0.5f;
    profile.push_back({r * std::cos(theta), yOffset + r * std::sin(theta), std::cos(theta), std::sin(theta)});
  }
}

}  // namespace

std::optional<PrimitiveShape> PrimitiveMesh::FromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, PrimitiveShape>, 5> kNames{{
      {"box", PrimitiveShape::Box},
      {"sphere", PrimitiveShape::Sphere},
      {"cylinder", PrimitiveShape::Cylinder},
      {"capsule", PrimitiveShape::Capsule},
      {"plane", PrimitiveShape::Plane},
  }};
  for (const auto& [n, shape] : kNames)
    if (n == name) return shape;
  return std::nullopt;
}

std::shared_ptr<const Mesh> PrimitiveMesh::Get(PrimitiveShape shape) {
  // Built on first use and never changed again.
  static const std::array<std::shared_ptr<const Mesh>, 5> meshes{Build(PrimitiveShape::Box), Build(PrimitiveShape::Sphere),
                                                                 Build(PrimitiveShape::Cylinder), Build(PrimitiveShape::Capsule),
                                                                 Build(PrimitiveShape::Plane)};
  return meshes[static_cast<std::size_t>(shape)];
}

std::shared_ptr<const Mesh> PrimitiveMesh::Build(PrimitiveShape shape) {
  MeshBuilder b;
  switch (shape) {
    case PrimitiveShape::Box: {
      // Each face has its own four corners so its normal is flat.
      const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
      for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
          const Vector3 n = axes[axis] * sign;
          const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
          const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
          const Vector3 c = n * 0.5f;
          b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
        }
      return b.Finish("box");
    }
    case PrimitiveShape::Sphere: {
      std::vector<MeshBuilder::ProfilePoint> profile;
      for (int i = 0; i <= kRings; ++i) {
        const float theta = -kPi * 0.5f + kPi * static_cast<float>(i) / kRings;
        profile.push_back({0.5f * std::cos(theta), 0.5f * std::sin(theta), std::cos(theta), std::sin(theta)});
      }
      b.Revolve(profile);
      return b.Finish("sphere");
    }
    case PrimitiveShape::Cylinder:
      b.Revolve({{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
      b.Disc(0.5f, 1.0f, 1.0f);
      b.Disc(0.5f, -1.0f, -1.0f);
      return b.Finish("cylinder");
    case PrimitiveShape::Capsule: {
      // Two half spheres whose equators are joined by the straight part.
      std::vector<MeshBuilder::ProfilePoint> profile;
      AddHemisphere(profile, 0.5f, -0.5f, false);
      AddHemisphere(profile, 0.5f, 0.5f, true);
      b.Revolve(profile);
      return b.Finish("capsule");
    }
    case PrimitiveShape::Plane: {
      constexpr int kCells = 10;
      for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
          b.Vertex({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, Vector3::Up());
      for (std::uint32_t z = 0; z < kCells; ++z)
        for (std::uint32_t x = 0; x < kCells; ++x) {
          const std::uint32_t a = z * (kCells + 1) + x;
          b.Quad(a, a + 1, a + kCells + 2, a + kCells + 1);
        }
      return b.Finish("plane");
    }
  }
  return b.Finish("empty");
}

}  // namespace redline
