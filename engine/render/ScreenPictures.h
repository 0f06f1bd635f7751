#pragma once

#include <map>
#include <memory>

#include "render/Texture.h"

namespace redline {

class SceneObject;

// Pictures that the window draws on screens in the world: a device slot
// (device.Slot<ScreenPictures>()). A picture shown for an object covers the front face (the
// face towards local -z) of that object's mesh, unlit, in place of its material there: a
// video player's frames on the mesh of the object that carries it. Objects are only keys,
// never followed, so whoever shows a picture clears it before its object goes.
class ScreenPictures {
 public:
  void Show(const SceneObject& object, std::shared_ptr<const Texture> picture);
  void Clear(const SceneObject& object);
  // Null when nothing is shown on the object.
  const Texture* Find(const SceneObject& object) const;
  bool Empty() const { return pictures_.empty(); }

 private:
  std::map<const SceneObject*, std::shared_ptr<const Texture>> pictures_;
};

}  // namespace redline
