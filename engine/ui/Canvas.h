#pragma once

#include <memory>

#include "core/Component.h"
#include "core/math/Vector2.h"
#include "ui/ScreenCamera.h"
#include "ui/ScreenRect.h"

namespace redline {

// The root of a UI tree. An overlay canvas covers the screen: its size is the screen size and
// its world units are screen pixels (origin bottom left). A world-space canvas is a rectangle
// of its own size placed in the world and seen through its event camera, which code sets
// (none: pointers cannot reach it). A canvas under another canvas is laid out as a plain
// element of its parent. Overlays are hit before world-space canvases, then higher sortOrder.
//
// A root overlay with a referenceResolution is laid out in that many units and scaled to the
// screen by the smaller of the width and height ratios, so a layout made for the reference
// size fits whole on any screen (a wider or taller screen gives it room at the sides or above);
// without one (0 x 0), a unit is a pixel.
class Canvas : public Component {
  REDLINE_COMPONENT(Canvas)
 public:
  static void Describe(TypeBuilder<Canvas>& t) {
    t.Field("worldSpace", &Canvas::worldSpace)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Requires<ScreenRect>();
  }

  bool IsRoot() const;
  bool IsOverlay() const { return !worldSpace; }
  // The camera pointer events and screen conversions use: none for an overlay.
  const ScreenCamera* Camera() const { return worldSpace ? eventCamera_.get() : nullptr; }
  const std::shared_ptr<const ScreenCamera>& CameraHandle() const;
  void SetEventCamera(std::shared_ptr<const ScreenCamera> camera) { eventCamera_ = std::move(camera); }
  // Sizes and places a root overlay canvas to the screen (the UI event system calls this when
  // the screen size changes).
  void FitToScreen(Vector2 screenSize);
  // Screen pixels per layout unit on a screen of this size: 1 without a reference resolution.
  float ScaleFactor(Vector2 screenSize) const;

  void OnCreated() override;
  void OnAfterFrame() override;

  bool worldSpace = false;
  int sortOrder = 0;
  Vector2 referenceResolution;  // 0 x 0: no scaling

 private:
  std::shared_ptr<const ScreenCamera> eventCamera_;
};

}  // namespace redline
