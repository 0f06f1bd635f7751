#pragma once

#include <memory>

#include "core/math/Vector2.h"
#include "render/Texture.h"

namespace redline {

// A rectangle of pixels from a texture, shown by picture widgets: x and y of its bottom-left
// corner, width and height, all in texture pixels.
struct SpriteRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const SpriteRect&) const = default;
};

// A picture cut from a texture, with its pivot (0..1 across the rectangle) and its scale in
// pixels per world unit.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // Null when the texture is missing or the rectangle does not lie inside it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, SpriteRect rect, Vector2 pivot,
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The whole texture with its pivot in the centre.
  static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<const Texture> texture);

  const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
  SpriteRect Rect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // World size: the rectangle divided by the pixels per unit.
  Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  Sprite(std::shared_ptr<const Texture> texture, SpriteRect rect, Vector2 pivot, float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

 private:
  std::shared_ptr<const Texture> texture_;
  SpriteRect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace redline
