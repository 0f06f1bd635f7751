/*
 * Uploads pictures to the GPU on first use and hands out the stored copy afterwards. Run-time
 * textures are keyed by address and checked through a weak handle, while picture files are keyed
 * by path and stay for the life of the cache.
 */
#include "render/gl/GlTextureCache.h"

#include "core/AssetStore.h"

namespace redline {

// The texture must not be null. The returned reference holds until the entry is erased, by Prune
// or by a new picture at the same address.
const GlTexture& GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  auto it = textures_.find(texture.get());
  // A new picture may reuse a freed one's address: the weak handle tells them apart.
  if (it != textures_.end() && it->second.source.lock() != texture) {
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    auto gpu = std::make_unique<GlTexture>(gl_, texture->Width(), texture->Height(), GlTexture::Format::Rgba,
                                           texture->Pixels().data());
    it = textures_.emplace(texture.get(), Entry{texture, std::move(gpu)}).first;
  }
  return *it->second.texture;
}

// A failed read or decode stores a null entry, so the file is not tried again each frame; a file
// that changes later is not reloaded either.
const GlTexture* GlTextureCache::GetPicture(const AssetStore& assets, const std::string& path) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) {
    std::unique_ptr<GlTexture> gpu;
    if (auto bytes = assets.ReadText(path)) {
      try {
        auto t = Texture::Decode(*bytes, path);
        gpu = std::make_unique<GlTexture>(gl_, t->Width(), t->Height(), GlTexture::Format::Rgba, t->Pixels().data());
      } catch (const ImageDecodeError&) {
      }
    }
    it = pictures_.emplace(path, std::move(gpu)).first;
  }
  return it->second.get();
}

void GlTextureCache::Prune() {
  // Drops only run-time entries whose last owner has let go.
  std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace redline
