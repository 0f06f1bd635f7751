/*
 * Keeps the x and y of a transform in step with an anchored position. The private anchored_ is the
 * working copy, and syncedVersion_ is the transform version it was last matched to, so a different
 * version reveals a direct write. Layout setters go through ChangeLayout, which reads such writes
 * back over the subtree, makes the change and rewrites the positions. Sizes and corners are
 * computed on demand.
 */
#include "ui/ScreenRect.h"

#include "core/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/ScreenPoints.h"

namespace redline {

void ScreenRect::Describe(TypeBuilder<ScreenRect>& t) {
  t.Field("anchorMin", &ScreenRect::anchorMin)
      .Field("anchorMax", &ScreenRect::anchorMax)
      .Field("pivot", &ScreenRect::pivot)
      .Field("anchoredPosition", &ScreenRect::anchoredPosition)
      .Field("sizeDelta", &ScreenRect::sizeDelta);
}

void ScreenRect::OnCreated() {
  SyncFromTransform();
  Apply();
}

ScreenRect* ScreenRect::ParentRectComponent() const {
  SceneObject* parent = Object().Parent();
  return parent ? parent->GetComponent<ScreenRect>() : nullptr;
}

// Without a parent rect the empty result cancels the anchors: the size is sizeDelta alone and the
// reference point is the origin.
Rect ScreenRect::ParentRect() const {
  const ScreenRect* p = ParentRectComponent();
  return p ? p->LocalRect() : Rect{};
}

Vector2 ScreenRect::Size() const {
  const Vector2 parent = ParentRect().Size();
  return Vector2::Scale(anchorMax - anchorMin, parent) + sizeDelta;
}

Rect ScreenRect::LocalRect() const {
  const Vector2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 ScreenRect::AnchorReference() const {
  const Rect p = ParentRect();
  const Vector2 aMin = p.Min() + Vector2::Scale(anchorMin, p.Size());
  const Vector2 aMax = p.Min() + Vector2::Scale(anchorMax, p.Size());
  // For a parent from -100 to 100, anchors 0 to 1 and pivot 0.25, aMin is -100, aMax is 100 and
  // the reference is -50.
  return aMin + Vector2::Scale(aMax - aMin, pivot);
}

// Someone wrote the transform directly: the anchored position follows.
// Until the first layout the field holds the anchored position (as the scene file set it): a
// parent laid out before this rect's own creation must not take it from the transform.
void ScreenRect::SyncFromTransform() const {
  const Transform& t = GetTransform();
  if (!synced_) {
    anchored_ = anchoredPosition;
  } else if (t.Version() == syncedVersion_) {
    return;
  } else {
    // Uses the anchors, pivot and parent as they are now, so it must run before any of them
    // changes.
    anchored_ = t.LocalPosition().XY() - AnchorReference();
  }
  syncedVersion_ = t.Version();
  synced_ = true;
}

void ScreenRect::SyncTree() const {
  SyncFromTransform();
  for (SceneObject* child : Object().Children())
    if (const ScreenRect* r = child->GetComponent<ScreenRect>()) r->SyncTree();
}

void ScreenRect::Apply() {
  Transform& t = GetTransform();
  Vector3 p = t.LocalPosition();
  const Vector2 xy = AnchorReference() + anchored_;
  p.x = xy.x;
  p.y = xy.y;
  t.SetLocalPosition(p);
  anchoredPosition = anchored_;
  // Read after the write, or the next sync would take this one for a direct write.
  syncedVersion_ = t.Version();
  synced_ = true;
}

void ScreenRect::Relayout() {
  Apply();
  for (SceneObject* child : Object().Children())
    if (ScreenRect* r = child->GetComponent<ScreenRect>()) r->Relayout();
}

template <class F>
void ScreenRect::ChangeLayout(F&& change) {
  // Direct writes below must be read against the old layout first, or Relayout would overwrite
  // them from a stale anchored_.
  SyncTree();
  change();
  Relayout();
}

void ScreenRect::SetAnchors(Vector2 min, Vector2 max) {
  ChangeLayout([&] {
    anchorMin = min;
    anchorMax = max;
  });
}
void ScreenRect::SetPivot(Vector2 p) {
  ChangeLayout([&] { pivot = p; });
}
void ScreenRect::SetSizeDelta(Vector2 d) {
  ChangeLayout([&] { sizeDelta = d; });
}
void ScreenRect::SetSize(Vector2 size) {
  // A width of 150 with anchors 0 to 1 in a 200-wide parent gives a delta of -50, which Size()
  // turns back into 150.
  ChangeLayout([&] { sizeDelta = size - Vector2::Scale(anchorMax - anchorMin, ParentRect().Size()); });
}

Vector2 ScreenRect::AnchoredPosition() const {
  SyncFromTransform();
  return anchored_;
}

void ScreenRect::SetAnchoredPosition(Vector2 p) {
  // Sets the working copy, not the field: once synced, the field is no longer read, and Apply
  // refreshes it.
  ChangeLayout([&] { anchored_ = p; });
}

Vector3 ScreenRect::LocalPosition() const { return GetTransform().LocalPosition(); }

void ScreenRect::SetLocalPosition(const Vector3& p) {
  // Marks a rect that was never synced as synced; otherwise the sync below would take the old
  // field and ignore p.
  SyncTree();
  GetTransform().SetLocalPosition(p);
  SyncFromTransform();
  anchoredPosition = anchored_;
}

Vector3 ScreenRect::LocalScale() const { return GetTransform().LocalScale(); }
void ScreenRect::SetLocalScale(const Vector3& s) { GetTransform().SetLocalScale(s); }

std::array<Vector3, 4> ScreenRect::WorldCorners() const {
  const Rect r = LocalRect();
  const Transform& t = GetTransform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Canvas* ScreenRect::RootCanvas() const {
  Canvas* root = nullptr;
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

std::array<Vector2, 4> ScreenRect::ScreenCorners() const {
  const Canvas* canvas = RootCanvas();
  const ScreenCamera* camera = canvas ? canvas->Camera() : nullptr;
  const auto w = WorldCorners();
  return {ScreenPoints::WorldToScreenPoint(camera, w[0]), ScreenPoints::WorldToScreenPoint(camera, w[1]),
          ScreenPoints::WorldToScreenPoint(camera, w[2]), ScreenPoints::WorldToScreenPoint(camera, w[3])};
}

Vector2 ScreenRect::ScreenCenter() const {
  const auto c = ScreenCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

// Inside the (convex) screen quad, edges included, whichever way round its corners run.
bool ScreenRect::ContainsScreenPoint(Vector2 p) const {
  const auto c = ScreenCorners();
  // Twice the signed area. With all corners in one point the cross products below would all be 0
  // and any point would pass, hence the zero test.
  float area = 0.0f;
  for (int i = 0; i < 4; ++i) area += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
  if (area == 0.0f) return false;  // a collapsed element covers nothing
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = c[i], b = c[(i + 1) % 4];
    // The sign tells the side of the edge. For corners (0,0), (0,2), (2,2), (2,0), the point (1,1)
    // gives -2 on each edge, while (3,1) gives -6 on the first and 2 on the third, so it is
    // outside.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    anyPositive |= cross > 0.0f;
    anyNegative |= cross < 0.0f;
  }
  return !(anyPositive && anyNegative);
}

}  // namespace redline
