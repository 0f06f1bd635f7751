#pragma once

#include "core/Ref.h"
#include "core/math/Color.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Image.h"

namespace redline {

// Colours a picture by the room client's state every frame: green in the lobby, yellow when
// connected otherwise, red when not connected. The connection-ready callback shows the
// connected colour for the frame it arrives in (the frame's own update leaves it be), and the
// next frame's update decides again. Without its picture it reports and stops.
class ConnectionIndicator : public RoomCallbacksComponent {
  REDLINE_COMPONENT(ConnectionIndicator)
 public:
  static void Describe(TypeBuilder<ConnectionIndicator>& t) {
    t.Field("statusImage", &ConnectionIndicator::statusImage)
        .Field("connectedColor", &ConnectionIndicator::connectedColor)
        .Field("connectingColor", &ConnectionIndicator::connectingColor)
        .Field("disconnectedColor", &ConnectionIndicator::disconnectedColor);
  }

  Ref<Image> statusImage;
  Color connectedColor{0.0f, 1.0f, 0.0f, 1.0f};
  Color connectingColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  Color disconnectedColor{1.0f, 0.0f, 0.0f, 1.0f};

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;

 private:
  void UpdateStatusColor();
  void Show(const Color& color);

  bool keepCallbackColour_ = false;  // this frame's update leaves the callback's colour
};

}  // namespace redline
