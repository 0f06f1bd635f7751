/*
 * Builds sprites only from a texture rectangle that lies wholly inside the texture; otherwise the
 * result is null.
 */
#include "render/Sprite.h"

namespace redline {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, SpriteRect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!texture || !(pixelsPerUnit > 0.0f)) return nullptr;
  const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width > 0.0f && rect.height > 0.0f &&
                      rect.x + rect.width <= static_cast<float>(texture->Width()) &&
                      rect.y + rect.height <= static_cast<float>(texture->Height());
  if (!inside) return nullptr;
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<const Texture> texture) {
  if (!texture) return nullptr;
  // The size is read before the texture pointer is moved into Create.
  const SpriteRect r{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return Create(std::move(texture), r, {0.5f, 0.5f});
}

}  // namespace redline
