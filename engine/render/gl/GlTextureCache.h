#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/Texture.h"
#include "render/gl/GlTexture.h"

namespace redline {

class AssetStore;

// GPU copies of pictures: run-time textures (held weakly, dropped once the picture is gone)
// and picture files named by scenes (decoded once per path; one that does not decode is
// remembered as missing and drawn as a plain patch).
class GlTextureCache {
 public:
  explicit GlTextureCache(const GlApi& gl) : gl_(gl) {}

  const GlTexture& Get(const std::shared_ptr<const Texture>& texture);
  // Null when the file is missing or not a picture.
  const GlTexture* GetPicture(const AssetStore& assets, const std::string& path);
  // Forgets textures whose pictures are gone; called once a frame.
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    std::unique_ptr<GlTexture> texture;
  };
  const GlApi& gl_;
  std::map<const Texture*, Entry> textures_;
  std::map<std::string, std::unique_ptr<GlTexture>> pictures_;
};

}  // namespace redline
