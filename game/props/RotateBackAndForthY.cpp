/*
 * Swings the object about Y through SwingStep::Apply, which flips rotatingToEnd at each end.
 */
#include "props/RotateBackAndForthY.h"

#include "core/Time.h"
#include "props/SwingStep.h"

namespace redline {

void RotateBackAndForthY::OnFrame() {
  SwingStep::Apply(GetTransform(), SwingStep::Axis::Y, startAngle, endAngle, speed, Time::FrameTime(), rotatingToEnd);
}

}  // namespace redline
