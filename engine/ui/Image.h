#pragma once

#include <memory>

#include "core/AssetRefs.h"
#include "ui/Graphic.h"

namespace redline {

class Sprite;

// A picture in a UI element, tinted by its colour. Scene data names the picture file; at run
// time code may set a sprite (say, a downloaded texture), which the window backend draws.
// The sprite type belongs to the media library; the UI only holds it.
class Image : public Graphic {
  REDLINE_COMPONENT(Image)
 public:
  static void Describe(TypeBuilder<Image>& t) {
    DescribeGraphic(t);
    t.Field("picture", &Image::picture).Method("SetEnabled", static_cast<void (Image::*)(bool)>(&Image::SetEnabled));
  }

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  AssetPath picture;

 private:
  std::shared_ptr<const Sprite> sprite_;
};

}  // namespace redline
