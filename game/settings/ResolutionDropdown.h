#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "render/Resolution.h"
#include "ui/Dropdown.h"

namespace redline {

// The screen-size list: one option per size the device offers ("1280 x 720"; refresh-rate
// variants add none), the current size selected; a choice resizes the screen in its current
// full-screen mode. Nothing is stored.
class ResolutionDropdown : public Component {
  REDLINE_COMPONENT(ResolutionDropdown)
 public:
  static void Describe(TypeBuilder<ResolutionDropdown>& t) {
    t.Field("resolutionDropdown", &ResolutionDropdown::resolutionDropdown);
  }

  Ref<Dropdown> resolutionDropdown;

  void OnFirstFrame() override;

 private:
  void OnResolutionChange(int index);

  std::vector<Resolution> resolutions_;
};

}  // namespace redline
