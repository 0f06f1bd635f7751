#pragma once

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline {

class NetworkView;

// Operations on a network view's object that the props share.
namespace NetworkExtensions {

// Sets the world position of the view's object, then its world rotation; velocities stay.
void RPC_Teleport(NetworkView& view, const Vector3& position, const Quaternion& rotation);

}  // namespace NetworkExtensions
}  // namespace redline
