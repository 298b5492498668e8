// A container that stacks its children in a row (horizontal, left to right) or a column
// (vertical, top to bottom). Each child gets its preferred size along the stack (the whole inner
// size when it is matchParent that way) and the container's inner size across it; the stack as
// a whole is aligned in the container by its alignments.
#pragma once

#include "game/ui/layout_container.h"

namespace mr::ui {

class LinearLayout : public LayoutContainer {
 public:
  float GetPreferredWidth() override;
  float GetPreferredHeight() override;
  float GetContainerPreferredWidth() override;
  float GetContainerPreferredHeight() override;
  float GetChildrenPreferredWidth() override;
  float GetChildrenPreferredHeight() override;
  void SetBoundsRect(const Rect& rect) override;

 private:
  Memo widthMemo, heightMemo, innerWidthMemo, innerHeightMemo, childrenWidthMemo, childrenHeightMemo;
};

}  // namespace mr::ui
