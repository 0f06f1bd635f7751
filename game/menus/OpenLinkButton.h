#pragma once

#include <string>

#include "core/Component.h"

namespace redline {

// Opens its web address in the system browser; scenes bind OpenLink to a button's click. The
// address is a scene setting (http or https); an empty one only logs a warning.
class OpenLinkButton : public Component {
  REDLINE_COMPONENT(OpenLinkButton)
 public:
  static void Describe(TypeBuilder<OpenLinkButton>& t) {
    t.Field("url", &OpenLinkButton::url).Method("OpenLink", &OpenLinkButton::OpenLink);
  }

  std::string url;

  void OpenLink();
};

}  // namespace redline
