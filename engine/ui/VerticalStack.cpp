/*
 * Restacks the child rows after each frame, carrying a running top offset from one to the next.
 */
#include "ui/VerticalStack.h"

#include "core/SceneObject.h"
#include "ui/ScreenRect.h"

namespace redline {

void VerticalStack::OnAfterFrame() {
  const ScreenRect* box = GetComponent<ScreenRect>();
  if (!box) return;
  const float height = box->Size().y;
  float top = 0.0f;
  for (SceneObject* child : Object().Children()) {
    ScreenRect* row = child->GetComponent<ScreenRect>();
    if (!row || child->IsDestroyRequested()) continue;
    // Read before the anchors change, because the size of a rectangle depends on them.
    const float rowHeight = row->Size().y;
    row->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row->SetPivot({0.5f, 1.0f});
    row->SetSizeDelta({0.0f, rowHeight});
    row->SetAnchoredPosition({0.0f, -top});
    // With height 100, rows of 30 and spacing 4, tops are 0, 34 and 68; the third ends at 98 and
    // fits, a fourth would end at 132 and is hidden. The extra 0.5 absorbs rounding.
    const bool fits = top + rowHeight <= height + 0.5f;
    if (child->ActiveSelf() != fits) child->SetActive(fits);
    top += rowHeight + spacing;
  }
}

}  // namespace redline
