/*
 * Maps an object's address to a shared picture, held until replaced or cleared; showing a null
 * picture clears, so the map holds no empty entries.
 */
#include "render/ScreenPictures.h"

namespace redline {

void ScreenPictures::Show(const SceneObject& object, std::shared_ptr<const Texture> picture) {
  if (picture) pictures_[&object] = std::move(picture);
  else Clear(object);
}

void ScreenPictures::Clear(const SceneObject& object) { pictures_.erase(&object); }

const Texture* ScreenPictures::Find(const SceneObject& object) const {
  const auto it = pictures_.find(&object);
  return it == pictures_.end() ? nullptr : it->second.get();
}

}  // namespace redline
