/*
 * Hands url to the application to open, after an empty one has been turned away with a warning
 * naming the object.
 */
#include "menus/OpenLinkButton.h"

#include "core/Application.h"
#include "core/Device.h"
#include "core/SceneObject.h"

namespace redline {

void OpenLinkButton::OpenLink() {
  if (url.empty()) {
    GetDevice().Logs().Warning("No URL assigned to OpenLinkButton on " + Object().Name());
    return;
  }
  GetDevice().App().OpenUrl(url);
}

}  // namespace redline
