// The settings every layout node shares: how a side is sized, which side a percentage refers
// to, how a container stacks its children, how an item sits in a larger rectangle, and how a
// leaf gets its UI object. Values are as stored in scene data.
#pragma once

namespace mr::ui {

// The values keep the game's own names.
// NOLINTBEGIN(readability-identifier-naming)
enum class LayoutSize { wrapContents = 0, matchParent = 1, fixedPercent = 2, fixedPixels = 3 };
/// Which side of the frustum rectangle a fixedPercent size refers to.
enum class FixedPercentCriteria { screenWidth = 0, screenHeight = 1 };
enum class LayoutOrientation { horizontal = 0, vertical = 1 };
enum class LayoutHorizontalAlignment { center = 0, left = 1, right = 2 };
enum class LayoutVerticalAlignment { center = 0, top = 1, bottom = 2 };
/// Static: the UI object is set in the scene; dynamic: it is handed over at run time.
enum class LayoutBindingType { StaticBinding = 0, DynamicBinding = 1 };
// NOLINTEND(readability-identifier-naming)

/// Space kept free around an item, in screen pixels.
struct LayoutMargin {
  float top = 0, left = 0, right = 0, bottom = 0;
};

/// A width and a height in world units.
struct LayoutExtent {
  float width = 0, height = 0;
};

inline bool IsFixed(LayoutSize size) { return size == LayoutSize::fixedPercent || size == LayoutSize::fixedPixels; }

}  // namespace mr::ui
