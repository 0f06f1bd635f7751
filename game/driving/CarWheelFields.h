#pragma once

#include "core/Reflection.h"

namespace redline {

// The scene fields of a car controller's four wheel colliders and the meshes posed after
// them, under the names every car controller uses.
template <class T>
void DescribeCarWheels(TypeBuilder<T>& t) {
  t.Field("frontLeftCollider", &T::frontLeftCollider)
      .Field("frontRightCollider", &T::frontRightCollider)
      .Field("rearLeftCollider", &T::rearLeftCollider)
      .Field("rearRightCollider", &T::rearRightCollider)
      .Field("frontLeftMesh", &T::frontLeftMesh)
      .Field("frontRightMesh", &T::frontRightMesh)
      .Field("rearLeftMesh", &T::rearLeftMesh)
      .Field("rearRightMesh", &T::rearRightMesh);
}

}  // namespace redline
