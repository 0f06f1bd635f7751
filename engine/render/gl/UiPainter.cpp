/*
 * Walks the canvases of a device and turns each element into quads in the shared batch, so the
 * order of the calls is the order on the screen. Paint first stores what the whole walk reads
 * (screen size, real time, main camera, pressed widgets), sorts the root canvases and then paints
 * each tree recursively. Corners gives each element its four screen points, and the looks of
 * images and widgets are cut out of those points with Part. Text goes through TextPainter into the
 * same batch. PaintWorldLabels stands apart: it uses the camera passed to it and sets a depth for
 * each label.
 */
#include "render/gl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "core/Device.h"
#include "core/Transform.h"
#include "input/InputSystem.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/gl/CameraView.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/ScreenRect.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"
#include "ui/UiEventSystem.h"
#include "ui/WorldLabel.h"

namespace redline {

namespace {
constexpr Color kFill{0.30f, 0.58f, 0.95f, 1.0f};
constexpr Color kHandle{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kBox{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Color kBarFill{0.25f, 0.85f, 0.35f, 1.0f};

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

// The quad of a sub-rectangle given by fractions of an element's corners.
std::array<Vector2, 4> Part(const std::array<Vector2, 4>& c, float x0, float y0, float x1, float y1) {
  // Corners run bottom left, top left, top right, bottom right, so x blends along the bottom and
  // top edges and y blends between the two results. This keeps parts aligned on rotated elements
  // too.
  auto at = [&](float x, float y) { return Lerp(Lerp(c[0], c[3], x), Lerp(c[1], c[2], x), y); };
  return {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
}

// Gives the first match in this order, or null for an object that is not a widget.
Selectable* WidgetOn(const SceneObject& o) {
  if (auto* b = o.GetComponent<Button>()) return b;
  if (auto* t = o.GetComponent<Toggle>()) return t;
  if (auto* s = o.GetComponent<Slider>()) return s;
  if (auto* d = o.GetComponent<Dropdown>()) return d;
  if (auto* f = o.GetComponent<InputField>()) return f;
  return nullptr;
}
}  // namespace

std::set<const SceneObject*> UiPainter::PressedWidgets(Device& device) const {
  std::set<const SceneObject*> out;
  const auto* input = device.FindSystem<InputSystem>();
  auto* events = device.FindSystem<UiEventSystem>();
  if (!input || !events) return out;
  std::vector<Vector2> points;
  // Touches that ended or were cancelled can still be in the list and must not hold a widget down.
  for (const Touch& t : input->Touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) points.push_back(t.position);
  if (input->Key(KeyCode::Mouse0)) points.push_back(input->MousePosition());
  for (Vector2 p : points)
    for (SceneObject* o = events->HitTest(p).object; o; o = o->Parent())
      if (WidgetOn(*o)) {
        // Only the nearest widget at or above the hit object is pressed: touching a label inside a
        // button presses the button, but not a widget further up.
        out.insert(o);
        break;
      }
  return out;
}

void UiPainter::Paint(Device& device, Vector2 screenSize) {
  screen_ = screenSize;
  realTime_ = device.Clock().realTime;
  camera_ = Camera::Main();
  pressed_ = PressedWidgets(device);
  std::vector<Canvas*> roots;
  for (Canvas* c : device.GetWorld().FindComponents<Canvas>())
    if (c->IsRoot() && c->Enabled()) roots.push_back(c);
  // World-space canvases lie behind the overlays; among each kind, higher sort orders on top.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    // The sort is stable, so canvases of the same kind and sort order keep the order in which they
    // were found.
    if (a->IsOverlay() != b->IsOverlay()) return !a->IsOverlay();
    return a->sortOrder < b->sortOrder;
  });
  for (Canvas* c : roots) PaintCanvas(device, *c);
}

void UiPainter::PaintCanvas(Device& device, Canvas& canvas) {
  worldCanvas_ = canvas.worldSpace;
  // Corners uses camera_ unchecked for world-space canvases, so without a main camera they must be
  // skipped here.
  if (worldCanvas_ && !camera_) return;
  PaintElement(device, canvas.Object());
}

// All-zero corners mean the element cannot be placed: it has no ScreenRect, or a corner of it is
// not in front of the camera. One such corner drops the whole element, as its projection would be
// meaningless.
std::array<Vector2, 4> UiPainter::Corners(SceneObject& object) const {
  auto* rect = object.GetComponent<ScreenRect>();
  if (!rect) return {};
  if (!worldCanvas_) return rect->ScreenCorners();
  std::array<Vector2, 4> out{};
  const auto world = rect->WorldCorners();
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = camera_->WorldToScreenPoint(world[static_cast<std::size_t>(i)], screen_);
    if (p.z <= 0.0f) return {};
    out[static_cast<std::size_t>(i)] = {p.x, p.y};
  }
  return out;
}

void UiPainter::Solid(const std::array<Vector2, 4>& corners, const Color& color) {
  batch_.Quad(font_.Texture(), corners, font_.SolidUv(), color);
}

void UiPainter::PaintElement(Device& device, SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  const auto c = Corners(object);
  // Coinciding opposite corners cover the all-zero result of Corners. Such an element draws
  // nothing itself, but its children are still visited and may have places of their own.
  const bool placed = c[0] != c[2];
  Selectable* widget = WidgetOn(object);
  Color tint = Color::White();
  // A slider that takes no input is a value bar (a power, a progress), not a greyed-out control.
  const bool valueBar = widget && object.GetComponent<Slider>() == widget && !widget->Interactable();
  // Disabled is tested before pressed, so a disabled widget that is held down keeps its
  // half-transparent tint.
  if (widget && !widget->IsInteractable() && !valueBar) tint = {0.78f, 0.78f, 0.78f, 0.5f};
  else if (widget && pressed_.count(&object)) tint = {0.78f, 0.78f, 0.78f, 1.0f};

  if (placed) {
    if (auto* image = object.GetComponent<Image>(); image && image->Enabled()) {
      const Color color = image->ShownColor() * tint;
      const GlTexture* texture = nullptr;
      std::array<Vector2, 4> uv = {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
      if (const auto& sprite = image->GetSprite(); sprite && sprite->GetTexture()) {
        texture = &textures_.Get(sprite->GetTexture());
        const SpriteRect r = sprite->Rect();
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // The sprite's rectangle is in texels; a rect with x 64 and width 64 in a texture 256 wide
        // gives u from 0.25 to 0.5.
        uv = {Vector2{r.x / w, r.y / h}, Vector2{r.x / w, (r.y + r.height) / h},
              Vector2{(r.x + r.width) / w, (r.y + r.height) / h}, Vector2{(r.x + r.width) / w, r.y / h}};
      } else if (image->picture.IsSet()) {
        // The result may be null; the image is then drawn as a plain rectangle in its colour, like
        // one with no picture set.
        texture = textures_.GetPicture(device.Assets(), image->picture.path);
      }
      if (texture) batch_.Quad(*texture, c, uv, color);
      else Solid(c, color);
    }
    // The built-in widget colours know nothing of panel groups, so the fade is multiplied in by
    // hand.
    const float alpha = PanelGroup::EffectiveAlpha(object) * tint.a;
    if (auto* slider = object.GetComponent<Slider>(); slider && slider->Enabled()) {
      const float t = std::clamp(slider->NormalizedValue(), 0.0f, 1.0f);
      if (!valueBar) {
        Solid(Part(c, 0.0f, 0.3f, t, 0.7f), kFill * Color(1, 1, 1, alpha));
        const float half = 0.04f;
        // The knob spans 0.04 to each side of the value, cut at the track's ends: 0.46 to 0.54 at
        // t = 0.5, but 0.96 to 1 at t = 1.
        Solid(Part(c, std::max(0.0f, t - half), 0.0f, std::min(1.0f, t + half), 1.0f), kHandle * Color(1, 1, 1, alpha));
      } else {
        // A slider nobody can move shows a value: a filled bar in a dark trough, no knob.
        Solid(c, kBox * Color(1, 1, 1, alpha));
        Solid(Part(c, 0.0f, 0.0f, t, 1.0f), kBarFill * Color(1, 1, 1, alpha));
      }
    }
    if (auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->Enabled() && !toggle->checkGraphic.IsSet()) {
      // A plain box at the left: filled while on.
      const float height = std::hypot((c[1] - c[0]).x, (c[1] - c[0]).y);
      const float width = std::hypot((c[3] - c[0]).x, (c[3] - c[0]).y);
      // The fraction of the width that makes the box square on the screen: an element 100 wide and
      // 20 high gives 0.2, and the mark then runs from 0.04 to 0.16.
      const float f = width > 0.0f ? std::min(1.0f, height / width) : 1.0f;
      Solid(Part(c, 0.0f, 0.0f, f, 1.0f), kBox * Color(1, 1, 1, alpha));
      if (toggle->IsOn()) Solid(Part(c, f * 0.2f, 0.2f, f * 0.8f, 0.8f), kFill * Color(1, 1, 1, alpha));
    }
    if (auto* label = object.GetComponent<Label>(); label && label->Enabled() && label->IsShown()) {
      const Vector2 xEdge = c[3] - c[0], yEdge = c[1] - c[0];
      auto* rect = object.GetComponent<ScreenRect>();
      // rect cannot be null here, since Corners places only objects that have a ScreenRect.
      const Vector2 size = rect->Size();
      // The axes are screen pixels per element unit, so text laid out in units scales and turns
      // with the element: an edge of 300 pixels for a width of 200 gives an x axis of length 1.5.
      TextPainter::Box box{c[0], size.x > 0 ? xEdge / size.x : Vector2{1, 0}, size.y > 0 ? yEdge / size.y : Vector2{0, 1},
                           size};
      text_.Draw(batch_, label->Runs(), label->fontSize, box, PanelGroup::EffectiveAlpha(object) * tint.a);
    }
    if (auto* dropdown = object.GetComponent<Dropdown>(); dropdown && dropdown->Enabled()) {
      const Vector2 size = object.GetComponent<ScreenRect>()->Size();
      const float h = size.y;
      // A square at the right end: with height 30 and width 120 it starts at 0.75.
      const auto arrow = Part(c, size.x > 0 ? std::max(0.0f, 1.0f - h / size.x) : 0.8f, 0.0f, 1.0f, 1.0f);
      const Vector2 ax = (arrow[3] - arrow[0]) / std::max(1.0f, h), ay = (arrow[1] - arrow[0]) / std::max(1.0f, h);
      text_.Draw(batch_, {TextRun{dropdown->IsExpanded() ? "\u25B2" : "\u25BC", kBox, false, false}},
                 std::max(8, static_cast<int>(h * 0.5f)), {arrow[0], ax, ay, {h, h}}, alpha);
    }
  }
  // Children first, so the caret of a field lands over its text label.
  for (SceneObject* child : object.Children()) PaintElement(device, *child);
  if (!placed) return;
  if (auto* field = object.GetComponent<InputField>(); field && field->IsFocused() && field->textLabel.IsSet()) {
    // The caret shows during the first half of each second.
    if (std::fmod(realTime_, 1.0) >= 0.5) return;  // blinks on real time
    Label& label = *field->textLabel;
    const auto lc = Corners(label.Object());
    const int px = label.fontSize;
    const float width = text_.Measure(label.Runs(), px).x;
    const Vector2 size = label.Object().GetComponent<ScreenRect>()->Size();
    // The text is centred, so its end lies half its width right of the middle, and the caret one
    // unit further. Text 80 wide in a label of 200 puts it at 0.705; overlong text holds it at the
    // right edge.
    const float x = size.x > 0 ? std::min(1.0f, 0.5f + (width * 0.5f + 1.0f) / size.x) : 0.5f;
    const float dx = size.x > 0 ? 1.5f / size.x : 0.0f;
    const auto m = font_.LineMetrics(px);
    const float h = size.y > 0 ? (m.ascent + m.descent) / size.y * 0.5f : 0.5f;
    Solid(Part(lc, x, 0.5f - h, x + dx, 0.5f + h), label.ShownColor());
  }
}

Vector2 UiPainter::MeasureText(const Label& label) {
  const auto* rect = label.Object().GetComponent<ScreenRect>();
  // Without a rect the wrap width is 0, which measures the text unwrapped.
  return text_.Measure(label.Runs(), label.fontSize, rect ? rect->Size().x : 0.0f);
}

void UiPainter::PaintWorldLabels(Device& device, const Camera* camera, Vector2 screenSize) {
  if (!camera) return;
  const float halfHeight = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const CameraView view = CameraView::Of(*camera, static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
  for (WorldLabel* label : device.GetWorld().FindComponents<WorldLabel>()) {
    if (!label->Enabled() || label->text.empty()) continue;
    const Vector3 p = camera->WorldToScreenPoint(label->GetTransform().Position(), screenSize);
    if (p.z <= camera->nearClip || p.z > camera->farClip) continue;
    // fontSize x characterSize world units tall, seen from p.z away.
    const float worldHeight = static_cast<float>(label->fontSize) * label->characterSize;
    // Half the screen height covers p.z * halfHeight world units. A label 1 unit tall, 10 away,
    // with a 60 degree view on 1080 pixels, comes to 94 pixels.
    const int pixels = static_cast<int>(std::lround(worldHeight / (p.z * halfHeight) * screenSize.y * 0.5f));
    if (pixels < 4) continue;
    const std::vector<TextRun> runs{TextRun{label->text, label->color, false, false}};
    // Measured at the same capped size as it is drawn, so the box is as wide as the widest line
    // and Draw does not wrap it again.
    const Vector2 size = text_.Measure(runs, std::min(pixels, 256));
    // The whole label at its anchor's depth: hidden behind what stands in front of its object.
    batch_.SetDepth(view.DeviceDepth(label->GetTransform().Position()));
    text_.Draw(batch_, runs, std::min(pixels, 256), {Vector2{p.x - size.x * 0.5f, p.y - size.y * 0.5f}, {1, 0}, {0, 1}, size},
               1.0f);
  }
}

}  // namespace redline
