/*
 * Swings the object about Z through SwingStep::Apply, which flips rotatingToEnd at each end.
 */
#include "props/RotateBackAndForth.h"

#include "core/Time.h"
#include "props/SwingStep.h"

namespace redline {

void RotateBackAndForth::OnFrame() {
  SwingStep::Apply(GetTransform(), SwingStep::Axis::Z, startAngle, endAngle, speed, Time::FrameTime(), rotatingToEnd);
}

}  // namespace redline
