/*
 * Fetches the picture in a routine that waits for the download, then either swaps the sprite or
 * logs the error.
 */
#include "menus/LoadImageFromUrl.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "media/DownloadRequest.h"
#include "render/Sprite.h"

namespace redline {

void LoadImageFromUrl::OnFirstFrame() { StartRoutine(LoadImage()); }

Routine LoadImageFromUrl::LoadImage() {
  if (imageURL.empty()) {
    GetDevice().Logs().Error("Failed to load image: no imageURL is set on " + Object().Name());
    co_return;
  }
  DownloadRequest request = DownloadRequest::ForTexture(imageURL);
  // Both limits are set before Send starts the transfer; the size cap is 16 * 1048576 = 16777216
  // bytes.
  request.Limits().maxBytes = kMaxPictureBytes;
  request.Limits().stallSeconds = kStallSeconds;
  co_await request.Send();
  if (request.Succeeded()) {
    targetImage->SetSprite(Sprite::WholeTexture(request.DownloadedTexture()));
  } else {
    GetDevice().Logs().Error("Failed to load image: " + request.Error());
  }
}

}  // namespace redline
