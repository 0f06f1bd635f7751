#pragma once

#include <array>
#include <cstdint>

#include "core/Component.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "ui/Rect.h"

namespace redline {

class Canvas;
class ScreenCamera;

// The rectangle of a UI element, laid out in its parent's rectangle.
//
// The anchors (fractions of the parent's size) mark a reference area in the parent; the
// element's size is that area's size plus sizeDelta. The anchored position is the offset of
// the element's pivot from the anchor reference point (the point of the anchor area at the
// element's pivot fractions). The local position is the pivot's position relative to the
// parent's pivot, so, with the parent's rectangle P (relative to its pivot):
//   localPosition.xy = P.min + lerp(anchorMin, anchorMax, pivot) * P.size + anchoredPosition
// The anchored position is the value of record: when the parent's rectangle changes, the
// element keeps its anchored position and moves. Writing the transform's local position
// directly is fine too: the anchored position follows it.
class ScreenRect : public Component {
  REDLINE_COMPONENT(ScreenRect)
 public:
  static void Describe(TypeBuilder<ScreenRect>& t);

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  void SetSizeDelta(Vector2 delta);
  // Sets sizeDelta so the element gets this size under its current anchors.
  void SetSize(Vector2 size);
  Vector2 Size() const;

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector3 LocalPosition() const;
  void SetLocalPosition(const Vector3& p);
  Vector3 LocalScale() const;
  void SetLocalScale(const Vector3& s);

  // The element's rectangle in its own space, relative to its pivot.
  Rect LocalRect() const;
  // The parent element's local rectangle; empty at the origin for a root element.
  Rect ParentRect() const;
  ScreenRect* ParentRectComponent() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> WorldCorners() const;
  // The root canvas above (or on) this element, if any.
  Canvas* RootCanvas() const;
  // Corners on the screen, through the root canvas's camera (none for an overlay).
  std::array<Vector2, 4> ScreenCorners() const;
  Vector2 ScreenCenter() const;
  bool ContainsScreenPoint(Vector2 p) const;

  // Re-applies the anchored position (and the children's) after a layout change above.
  void Relayout();

  void OnCreated() override;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

 private:
  Vector2 AnchorReference() const;
  void SyncFromTransform() const;
  void SyncTree() const;
  void Apply();
  template <class F>
  void ChangeLayout(F&& change);

  mutable std::uint64_t syncedVersion_ = 0;
  mutable bool synced_ = false;
  mutable Vector2 anchored_;
};

}  // namespace redline
