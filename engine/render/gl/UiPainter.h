#pragma once

#include <array>
#include <set>

#include "core/math/Vector2.h"
#include "render/gl/FontAtlas.h"
#include "render/gl/GlTextureCache.h"
#include "render/gl/TextPainter.h"
#include "render/gl/UiBatch.h"

namespace redline {

class Canvas;
class Device;
class SceneObject;
class Camera;

// Draws a device's UI into a batch: world-space canvases through the main camera, then
// overlay canvases by sort order, each element before its children. Images and labels with
// their shown colour (panel-group alpha included); widgets get their looks: a tint for
// pressed and disabled, the slider's fill and handle, a toggle's box, a dropdown's arrow and
// the focused field's caret. World labels are drawn facing the screen at their object, at
// its depth (flush them depth-tested).
class Label;

class UiPainter {
 public:
  UiPainter(UiBatch& batch, FontAtlas& font, GlTextureCache& textures)
      : batch_(batch), font_(font), text_(font), textures_(textures) {}

  void Paint(Device& device, Vector2 screenSize);
  void PaintWorldLabels(Device& device, const Camera* camera, Vector2 screenSize);
  // The room the label's text takes in its own units, set in the window's font and wrapped to
  // its box as drawn (see TextPainter::Measure).
  Vector2 MeasureText(const Label& label);

 private:
  void PaintCanvas(Device& device, Canvas& canvas);
  void PaintElement(Device& device, SceneObject& object);
  void Solid(const std::array<Vector2, 4>& corners, const Color& color);
  std::array<Vector2, 4> Corners(SceneObject& object) const;
  std::set<const SceneObject*> PressedWidgets(Device& device) const;

  UiBatch& batch_;
  FontAtlas& font_;
  TextPainter text_;
  GlTextureCache& textures_;
  const Camera* camera_ = nullptr;  // for world-space canvases
  Vector2 screen_;
  bool worldCanvas_ = false;
  std::set<const SceneObject*> pressed_;
  double realTime_ = 0.0;
};

}  // namespace redline
