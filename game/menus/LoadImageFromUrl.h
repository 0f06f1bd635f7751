#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "ui/Image.h"

namespace redline {

// Downloads one picture at the first frame and shows the whole of it, pivot in the centre, in
// targetImage. On a failure the error is logged and the image keeps what it showed. The
// address is a scene setting; none is built in.
class LoadImageFromUrl : public Component {
  REDLINE_COMPONENT(LoadImageFromUrl)
 public:
  static void Describe(TypeBuilder<LoadImageFromUrl>& t) {
    t.Field("imageURL", &LoadImageFromUrl::imageURL).Field("targetImage", &LoadImageFromUrl::targetImage);
  }

  // A menu picture: a large photo fits; a server that stops sending for this long fails it.
  static constexpr std::size_t kMaxPictureBytes = std::size_t{16} << 20;
  static constexpr int kStallSeconds = 20;

  std::string imageURL;
  Ref<Image> targetImage;

  void OnFirstFrame() override;

 private:
  Routine LoadImage();
};

}  // namespace redline
