#pragma once

#include "core/NetworkedComponent.h"
#include "net/client/RoomClientListener.h"

namespace redline {

// A networked component that hears the room service's reports: override the RoomClientListener
// methods it needs. It is listed while enabled (the core base does that), so a disabled one
// hears nothing.
class RoomCallbacksComponent : public NetworkCallbacksComponent, public RoomClientListener {};

}  // namespace redline
