// The layout tree: measuring by every sizing mode, placing in rows and columns with alignments
// and margins, leaves that bind late, switch off or stay hidden, the debug outlines, and every
// message a broken tree reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "game/ui/layout_size_calculator.h"
#include "support/vec_expect.h"
#include "ui_fixture.h"

namespace mr::ui {
namespace {

using test::ExpectRect;

// A frustum 20 wide and 10 high, centred on the axis, and 0.01 world units per pixel.
const Rect FRUSTUM(-10, 5, 20, 10);
// 100 pixels make one world unit, so a fixed size of 300 appears as 3 in the expected values.
// Rectangles are written as left, top, width and height with y pointing up, so the frustum reaches
// from y 5 down to -5.
constexpr float PX = 0.01f;

// Preparing measures the tree and fills each boundsRect; UpdateLayout() then moves the bound
// objects. Tests about rectangles can therefore stop after Prepare(), while tests about transforms
// go on with PrepareAndApply() or with the screen's own calls.
class LayoutTest : public test::UiFixture {
 protected:
  /// Prepares (measures and places) the tree under the root; the result of preparation.
  bool Prepare(LayoutManager* root) { return root->PrepareLayout(Setting(FRUSTUM, PX)); }
  // Stops when preparation fails, because UpdateLayout() throws on a root that is not prepared.
  bool PrepareAndApply(LayoutManager* root) {
    if (!Prepare(root)) return false;
    root->UpdateLayout();
    return true;
  }
};

TEST_F(LayoutTest, PreferredSizesFollowEachSizingMode) {
  struct Row {
    const char* what;
    // Returns the item to be measured, which need not be the outermost one: the last row returns a
    // leaf inside a panel.
    std::function<LayoutItem*(LayoutManager*)> build;
    float width, height;
  };
  const std::vector<Row> rows = {
      {"natural size", [&](LayoutManager* r) { return Leaf("L", r, Box("B", 2, 1)); }, 2, 1},
      {"wrap scaled",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1));
         // The scale works on each axis of the 2 by 1 box separately: 2 * 2 = 4 wide and 1 * 3 = 3
         // high.
         l->wrapCotnentsScale = {2, 3, 1};
         return l;
       },
       4, 3},
      {"wrap width follows a fixed pixel height",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1), LayoutSize::wrapContents, LayoutSize::fixedPixels);
         // 100 pixels are 1 unit of height, and the box is twice as wide as it is high, so the
         // width comes out as 2.
         l->fixedHeight = 100;
         return l;
       },
       2, 1},
      {"wrap height follows a fixed pixel width, margins kept out of the proportion",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1), LayoutSize::fixedPixels, LayoutSize::wrapContents);
         l->fixedWidth = 300;
         // Margins are given as top, left, right, bottom. The 300 pixels are the 3 units of the
         // contents alone, so the height is 3 / 2 = 1.5. The margins are added after that: 3 + 0.4
         // = 3.4 and 1.5 + 0.2 = 1.7.
         l->layoutMargin = {10, 20, 20, 10};
         return l;
       },
       3.4f, 1.7f},
      {"percent of the screen width",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1), LayoutSize::fixedPercent, LayoutSize::wrapContents);
         // The percentage is a fraction of the frustum: 0.5 * 20 = 10 wide, which the proportions
         // of the box turn into 5 high.
         l->fixedWidth = 0.5f;
         return l;
       },
       10, 5},
      {"percent of the screen height",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1), LayoutSize::wrapContents, LayoutSize::fixedPercent);
         // The criterion picks the frustum's height as the base: 0.2 * 10 = 2 high, and the width
         // follows as 4.
         l->fixedPercentCriteria = FixedPercentCriteria::screenHeight;
         l->fixedHeight = 0.2f;
         return l;
       },
       4, 2},
      {"match the frustum at the top",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1), LayoutSize::matchParent, LayoutSize::fixedPixels);
         l->fixedHeight = 100;
         return l;
       },
       20, 1},
      {"margins add to the size",
       [&](LayoutManager* r) {
         LayoutObject* l = Leaf("L", r, Box("B", 2, 1));
         // 2 + 0.1 + 0.3 = 2.4 wide and 1 + 0.05 + 0.15 = 1.2 high.
         l->layoutMargin = {5, 10, 30, 15};
         return l;
       },
       2.4f, 1.2f},
      {"a row sums its children's widths",
       [&](LayoutManager* r) {
         // Widths add up along the row, 1 + 2 = 3, while across it the tallest child decides: the
         // greater of 3 and 1.
         LinearLayout* row = Linear("Row", r, LayoutOrientation::horizontal);
         Spacer("A", row, 100, 300);
         Spacer("B", row, 200, 100);
         return row;
       },
       3, 3},
      {"a column sums its children's heights",
       [&](LayoutManager* r) {
         // The same two spacers stacked: heights add up to 3 + 1 = 4, and the wider child gives
         // the width of 2.
         LinearLayout* column = Linear("Column", r, LayoutOrientation::vertical);
         Spacer("A", column, 100, 300);
         Spacer("B", column, 200, 100);
         return column;
       },
       2, 4},
      {"an empty container measures nothing but its margins",
       [&](LayoutManager* r) {
         LinearLayout* row = Linear("Row", r, LayoutOrientation::horizontal);
         row->layoutMargin = {10, 10, 10, 10};
         return row;
       },
       0.2f, 0.2f},
      {"a container at the top matching the frustum keeps its margins inside",
       [&](LayoutManager* r) {
         LinearLayout* panel =
             Linear("Panel", r, LayoutOrientation::vertical, LayoutSize::matchParent, LayoutSize::matchParent);
         // The size stays at the frustum's 20 by 10; margins added on the outside would make it 21
         // by 11.
         panel->layoutMargin = {50, 50, 50, 50};
         return panel;
       },
       20, 10},
      {"a fixed container ignores its children",
       [&](LayoutManager* r) {
         LinearLayout* panel =
             Linear("Panel", r, LayoutOrientation::vertical, LayoutSize::fixedPixels, LayoutSize::fixedPercent);
         panel->fixedWidth = 250;
         panel->fixedPercentCriteria = FixedPercentCriteria::screenHeight;
         panel->fixedHeight = 0.5f;
         // At 9 by 9 units the spacer is larger than the panel on both axes, yet the panel stays
         // at 250 pixels = 2.5 wide and 0.5 * 10 = 5 high.
         Spacer("A", panel, 900, 900);
         return panel;
       },
       2.5f, 5},
      {"a matching leaf in a fixed container takes the container's inner size, margins included",
       [&](LayoutManager* r) {
         LinearLayout* panel =
             Linear("Panel", r, LayoutOrientation::vertical, LayoutSize::fixedPixels, LayoutSize::fixedPixels);
         panel->fixedWidth = 500;
         panel->fixedHeight = 400;
         LayoutObject* l = Leaf("L", panel, Box("B", 2, 1), LayoutSize::matchParent, LayoutSize::fixedPixels);
         l->fixedHeight = 100;
         // The width stays at the panel's 5 units, where a wrapping leaf would have these 0.2
         // units added on top.
         l->layoutMargin = {0, 10, 10, 0};
         return l;
       },
       5, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LayoutManager* root = Root("Root");
    LayoutItem* item = row.build(root);
    ASSERT_TRUE(Prepare(root));
    LayoutExtent size = item->GetPreferredSize();
    EXPECT_NEAR(size.width, row.width, 1e-4);
    EXPECT_NEAR(size.height, row.height, 1e-4);
    // The tree is removed and a frame run before the next row, which builds a root of the same
    // name under the same screen.
    Destroy(root->GetGameObject());
    engine->RunFrame(1 / 60.0f);
  }
}

TEST_F(LayoutTest, AColumnStacksItsChildrenDownFromTheTopLeft) {
  LayoutManager* root = Root("Root");
  LinearLayout* column = Linear("Column", root, LayoutOrientation::vertical);
  column->horizontalAlign = LayoutHorizontalAlignment::left;
  column->verticalAlign = LayoutVerticalAlignment::top;
  LayoutObject* a = Spacer("A", column, 100, 200);
  LayoutObject* b = Spacer("B", column, 100, 300);
  ASSERT_TRUE(Prepare(root));
  // A new rectangle places the children again without another Prepare(). They take the column's
  // preferred width rather than the 10 units on offer, and B starts where A ends, at 10 - 2 = 8.
  column->SetBoundsRect({-5, 10, 10, 20});
  float cw = column->GetContainerPreferredWidth();
  ExpectRect(a->boundsRect, {-5, 10, cw, 2});
  ExpectRect(b->boundsRect, {-5, 8, cw, 3});
}

TEST_F(LayoutTest, RowsAndColumnsAlignTheirStackInTheirRectangle) {
  LayoutManager* root = Root("Root");
  // A centred row: the first child starts at the centre less half the children's width.
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  row->horizontalAlign = LayoutHorizontalAlignment::center;
  LayoutObject* a = Spacer("A", row, 200, 100);
  LayoutObject* b = Spacer("B", row, 300, 100);
  // A right-aligned column ends at the rectangle's right edge less its right margin.
  LinearLayout* column = Linear("Column", root, LayoutOrientation::vertical);
  column->horizontalAlign = LayoutHorizontalAlignment::right;
  column->layoutMargin.right = 50;
  LayoutObject* c = Spacer("C", column, 100, 100);
  ASSERT_TRUE(Prepare(root));
  // The rectangle runs from x -5 to 5, so its centre is 0. The children are 2 + 3 = 5 wide
  // together: A starts at -2.5 and B at -2.5 + 2 = -0.5.
  row->SetBoundsRect({-5, 10, 10, 20});
  EXPECT_NEAR(a->boundsRect.x, -2.5f, 1e-4);
  EXPECT_NEAR(b->boundsRect.x, -0.5f, 1e-4);
  // The right edge is -5 + 10 = 5, and the margin of 50 pixels takes off 0.5.
  column->SetBoundsRect({-5, 10, 10, 20});
  EXPECT_NEAR(c->boundsRect.Right(), 4.5f, 1e-4);
  // A bottom-aligned column sits on the rectangle's bottom edge above its bottom margin.
  column->verticalAlign = LayoutVerticalAlignment::bottom;
  // The bottom edge is 10 - 20 = -10 and the margin is 1 unit, which gives -9. A margin changed
  // after Prepare() counts from the next SetBoundsRect().
  column->layoutMargin.bottom = 100;
  column->SetBoundsRect({-5, 10, 10, 20});
  EXPECT_NEAR(c->boundsRect.Bottom(), -9, 1e-4);
}

TEST_F(LayoutTest, MarginsStayFreeOnEverySideOfALeaf) {
  LayoutManager* root = Root("Root");
  GameObject* box = Box("B", 2, 1);
  LayoutObject* leaf = Leaf("L", root, box);
  leaf->layoutMargin = {10, 20, 40, 30};  // top, left, right, bottom
  ASSERT_TRUE(PrepareAndApply(root));
  // The root gives the leaf (-10, 5, 2.6, 1.4); the box fills it less the margins.
  ExpectRect(leaf->boundsRect, {-10, 5, 2.6f, 1.4f});
  // The box is placed by its centre: from the left edge go in by the left margin and half the
  // width, from the top edge go down by the top margin and half the height, which gives (-8.8,
  // 4.4).
  ExpectNear(box->transform.LocalPosition(), {-10 + 0.2f + 1, 5 - 0.1f - 0.5f, 0});
  // The rectangle less its margins is exactly the box's own 2 by 1, so nothing is scaled.
  ExpectNear(box->transform.LocalScale(), {1, 1, 1});
}

TEST_F(LayoutTest, ARowAlignedToTheTopKeepsItsTopMarginInsideItsRectangle) {
  LayoutManager* root = Root("Root");
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  row->verticalAlign = LayoutVerticalAlignment::top;
  row->layoutMargin.top = 50;
  LayoutObject* a = Spacer("A", row, 100, 100);
  ASSERT_TRUE(Prepare(root));
  // The margin of 0.5 makes the row 1.5 high, and the child starts below it at 5 - 0.5 = 4.5.
  ExpectRect(row->boundsRect, {-10, 5, 1, 1.5f});
  ExpectRect(a->boundsRect, {-10, 4.5f, 1, 1});
}

TEST_F(LayoutTest, FullWidthRowsOfAColumnStackByTheirOwnHeights) {
  LayoutManager* root = Root("Root");
  LinearLayout* column = Linear("Column", root, LayoutOrientation::vertical, LayoutSize::matchParent);
  LayoutObject* title = Leaf("Title", column, Box("B", 2, 1), LayoutSize::matchParent, LayoutSize::fixedPixels);
  title->fixedHeight = 100;
  LayoutObject* body = Spacer("Body", column, 100, 200);
  ASSERT_TRUE(Prepare(root));
  ExpectRect(title->boundsRect, {-10, 5, 20, 1});
  // Body asks for a width of 1 but its rectangle spans the column's full 20. Its top is the
  // title's bottom, 5 - 1 = 4.
  ExpectRect(body->boundsRect, {-10, 4, 20, 2});
}

TEST_F(LayoutTest, AChildMatchingItsColumnsHeightTakesTheWholeInnerHeight) {
  LayoutManager* root = Root("Root");
  LinearLayout* column =
      Linear("Column", root, LayoutOrientation::vertical, LayoutSize::fixedPixels, LayoutSize::matchParent);
  column->fixedWidth = 300;
  LayoutObject* fill = Leaf("Fill", column, Box("B", 1, 1), LayoutSize::fixedPixels, LayoutSize::matchParent);
  fill->fixedWidth = 100;
  ASSERT_TRUE(Prepare(root));
  // Across the column the rectangle is 3 wide like the column itself, although the leaf asks for
  // 1. With no sibling and no margin, the height is the frustum's whole 10.
  ExpectRect(fill->boundsRect, {-10, 5, 3, 10});
}

TEST_F(LayoutTest, ATooWideLeafIsScaledDownToItsRectangleAndCentredOnIt) {
  LayoutManager* root = Root("Root");
  LinearLayout* panel =
      Linear("Panel", root, LayoutOrientation::vertical, LayoutSize::fixedPixels, LayoutSize::fixedPixels);
  panel->fixedWidth = 200;
  panel->fixedHeight = 100;
  GameObject* box = Box("Wide", 4, 1);
  Leaf("L", panel, box);
  ASSERT_TRUE(PrepareAndApply(root));
  ExpectNear(box->transform.LocalPosition(), {-9, 4.5f, 0});
  // Only the width is too large, 4 against 2, so x is halved and y stays at 1: the box is fitted
  // on each axis separately and loses its proportions.
  ExpectNear(box->transform.LocalScale(), {0.5f, 1, 1});
}

TEST_F(LayoutTest, AMatchParentChildOfAWrappingContainerWrapsItsContents) {
  LayoutManager* root = Root("Root");
  LinearLayout* outer = Linear("Outer", root, LayoutOrientation::vertical);
  LinearLayout* inner = Linear("Inner", outer, LayoutOrientation::horizontal, LayoutSize::matchParent);
  Spacer("A", inner, 300, 100);
  ASSERT_TRUE(Prepare(root));
  // The container's width depends on the child and the child's on the container, which has no
  // answer. Preparation breaks the circle by rewriting the child's own field, so the mode set by
  // the caller is gone afterwards.
  EXPECT_EQ(inner->layoutWidth, LayoutSize::wrapContents);
  EXPECT_NEAR(outer->GetPreferredWidth(), 3, 1e-4);
}

TEST_F(LayoutTest, ADummyTakesSpaceAndMovesNothing) {
  LayoutManager* root = Root("Root", LayoutOrientation::horizontal);
  GameObject* first = Box("First", 1, 1);
  GameObject* second = Box("Second", 1, 1);
  Leaf("A", root, first);
  LayoutObject* gap = Spacer("Gap", root, 250, 50);
  Leaf("B", root, second);
  ASSERT_TRUE(PrepareAndApply(root));
  // A takes 1 unit and the gap 2.5, and the box's centre lies 0.5 further on, so x is -6.
  ExpectNear(second->transform.LocalPosition(), {-10 + 1 + 2.5f + 0.5f, 4.5f, 0});
  ExpectNear(gap->layoutScale, {1, 1, 1});
}

TEST_F(LayoutTest, ADynamicLeafWaitsForItsObjectAndBindingLaysTheTreeOut) {
  LayoutManager* root = Root("Root");
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  Spacer("Gap", row, 100, 100);
  LayoutObject* slot = Leaf("Slot", row, nullptr);
  // The binding type decides what a missing object means: here the leaf waits for it, while a
  // static leaf without an object makes preparation throw.
  slot->layoutBindingType = LayoutBindingType::DynamicBinding;
  // The capture has to exist before the preparation whose warning it is to hold.
  LogCapture log(LogLevel::Warning);
  screen->PrepareLayout(SCREEN_ORIENTATION::Landscape, Setting(FRUSTUM, PX));
  screen->UpdateLayout(SCREEN_ORIENTATION::Landscape);  // skips the unprepared root quietly
  EXPECT_FALSE(root->isLayoutPrepared);
  EXPECT_FALSE(row->isLayoutPrepared);
  EXPECT_TRUE(log.Contains("Slot is not prepared for layout. So, Container is not prepared."));

  GameObject* coin = Box("Coin", 1, 1);
  // No call to the screen follows: binding alone prepares the whole tree and places the coin
  // behind the gap of 1 unit.
  slot->BindDinamically(coin);
  EXPECT_TRUE(root->isLayoutPrepared);
  ExpectNear(coin->transform.LocalPosition(), {-10 + 1 + 0.5f, 4.5f, 0});
}

TEST_F(LayoutTest, SwitchingANestedLeafOffHidesItsObjectButKeepsItsPlace) {
  LayoutManager* root = Root("Root");
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  GameObject* a = Box("A", 1, 1);
  GameObject* b = Box("B", 1, 1);
  GameObject* c = Box("C", 1, 1);
  Leaf("LA", row, a);
  LayoutObject* lb = Leaf("LB", row, b);
  // Set so that the leaf switches its object's active state, which the checks below read.
  lb->applyLayoutActive = true;
  Leaf("LC", row, c);
  screen->PrepareLayout(SCREEN_ORIENTATION::Landscape, Setting(FRUSTUM, PX));
  screen->UpdateLayout(SCREEN_ORIENTATION::Landscape);
  Vec3 before = c->transform.LocalPosition();
  lb->SetLayoutEnabled(false);
  EXPECT_FALSE(b->ActiveSelf());
  // C does not move up to close the gap. A switched-off item directly under the root does give up
  // its space, as the test of the root's stacking shows.
  ExpectNear(c->transform.LocalPosition(), before);
  lb->SetLayoutEnabled(true);
  EXPECT_TRUE(b->ActiveSelf()) << "switched on again, the leaf shows its object again";
}

TEST_F(LayoutTest, AHiddenLeafKeepsItsLastPlaceAndItsObjectIsSwitchedOff) {
  LayoutManager* root = Root("Root");
  GameObject* box = Box("Box", 1, 1);
  LayoutObject* leaf = Leaf("L", root, box);
  leaf->applyLayoutActive = true;
  ASSERT_TRUE(PrepareAndApply(root));
  Vec3 placed = box->transform.LocalPosition();
  leaf->layoutActive = false;
  // A left margin of 300 pixels would push the box 3 units to the right, so an unchanged position
  // shows that the hidden leaf was not placed again.
  leaf->layoutMargin.left = 300;
  ASSERT_TRUE(PrepareAndApply(root));
  ExpectNear(leaf->layoutPosition, placed);
  EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(LayoutTest, TheRootStacksItsTopLevelItemsAlongTheFrustum) {
  // Bottom-aligned column of items 1 and 2 high in a frustum 10 high: the second covers -5 to
  // -3, the first -3 to -2.
  LayoutManager* root = Root("Root");
  root->verticalAlign = LayoutVerticalAlignment::bottom;
  LayoutObject* first = Spacer("First", root, 100, 100);
  LayoutObject* second = Spacer("Second", root, 100, 200);
  ASSERT_TRUE(Prepare(root));
  ExpectRect(second->boundsRect, {-10, -3, 1, 2});
  ExpectRect(first->boundsRect, {-10, -2, 1, 1});

  // Centred, a column starts at half its height; a right-aligned row ends at the right edge;
  // switched-off items take no space.
  root->verticalAlign = LayoutVerticalAlignment::center;
  // DoLayout() alone is enough after a change of alignment. The stack is 1 + 2 = 3 high, so it
  // runs from 1.5 down to -1.5.
  root->DoLayout();
  ExpectRect(first->boundsRect, {-10, 1.5f, 1, 1});
  ExpectRect(second->boundsRect, {-10, 0.5f, 1, 2});
  root->layoutOrientation = LayoutOrientation::horizontal;
  root->horizontalAlign = LayoutHorizontalAlignment::right;
  second->layoutEnabled = false;
  root->DoLayout();
  // With the second item off the row is only 1 wide and starts at 10 - 1 = 9.
  ExpectRect(first->boundsRect, {9, 5, 1, 1});
  root->horizontalAlign = LayoutHorizontalAlignment::center;
  second->layoutEnabled = true;
  root->DoLayout();
  // Both items make the row 2 wide, so it starts at -1. The tops stay at 5 although verticalAlign
  // is still center: a horizontal root aligns its items along the row only.
  ExpectRect(first->boundsRect, {-1, 5, 1, 1});
  ExpectRect(second->boundsRect, {0, 5, 1, 2});
}

TEST_F(LayoutTest, ABackgroundIsStretchedOverItsContainersBox) {
  LayoutManager* root = Root("Root");
  LinearLayout* panel = Linear("Panel", root, LayoutOrientation::horizontal);
  panel->layoutMargin = {20, 20, 20, 20};
  GameObject* background = Box("Background", 2, 2);
  // A depth scale other than 1 lets the test see that stretching leaves z alone.
  background->transform.SetLocalScale({1, 1, 0.5f});
  panel->backgroundObject = background;
  Spacer("A", panel, 300, 100);
  ASSERT_TRUE(PrepareAndApply(root));
  // The panel less its margins is 3 by 1 and the background 2 by 2, so the scales are 3 / 2 and 1
  // / 2. The margins stay uncovered.
  ExpectNear(background->transform.LocalScale(), {1.5f, 0.5f, 0.5f});
  ExpectNear(background->transform.LocalPosition(), {-10 + 0.2f + 1.5f, 5 - 0.2f - 0.5f, 0});
}

/// Answers fixed pixel widths that the test changes between measures.
class WidthDial : public LayoutSizeCalculator {
 public:
  // In pixels, as in fixedWidth: 100 is 1 unit.
  float width = 100;
  LayoutSize size = LayoutSize::fixedPixels;
  LayoutSize GetLayoutWidth(LayoutItem&) override { return size; }
  LayoutSize GetLayoutHeight(LayoutItem&) override { return LayoutSize::fixedPixels; }
  FixedPercentCriteria GetFixedPercentCriteria(LayoutItem&) override { return FixedPercentCriteria::screenWidth; }
  float GetFixedWidth(LayoutItem&) override { return width; }
  float GetFixedHeight(LayoutItem&) override { return 50; }
};

TEST_F(LayoutTest, ASizeCalculatorIsAskedAgainAtEveryMeasure) {
  LayoutManager* root = Root("Root");
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  LayoutObject* leaf = Leaf("L", row, Box("B", 1, 1));
  auto* dial = leaf->GetGameObject()->AddComponent<WidthDial>();
  leaf->sizeCalculator = dial;
  ASSERT_TRUE(Prepare(root));
  EXPECT_NEAR(leaf->GetPreferredSize().width, 1, 1e-4);
  dial->width = 400;
  // The calculator is asked during the measure itself, so the new 400 pixels count without another
  // Prepare().
  EXPECT_NEAR(leaf->GetPreferredSize().width, 4, 1e-4);
  // The answer is written into the leaf's own field and replaces the value held there.
  EXPECT_EQ(leaf->fixedWidth, 400);
  // Asked to match a parent that wraps around it, it wraps instead of measuring itself forever
  // (and the square box keeps its proportions at the fixed height of 50 pixels).
  dial->size = LayoutSize::matchParent;
  EXPECT_NEAR(leaf->GetPreferredSize().width, 0.5f, 1e-4);
  // The dial still answers matchParent; the leaf's field holds the mode that was really used.
  EXPECT_EQ(leaf->layoutWidth, LayoutSize::wrapContents);
}

TEST_F(LayoutTest, DebugModeOutlinesEveryNodesRectangleWithItsLineRenderer) {
  screen->debugMode = true;
  LayoutManager* root = Root("Root");
  LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
  // With this outline on the row, Bare is the one item among the row and its leaves that lacks a
  // line renderer.
  row->GetGameObject()->AddComponent<LineRenderer>();
  LayoutObject* leaf = Spacer("Gap", row, 100, 200);
  auto* line = leaf->GetGameObject()->AddComponent<LineRenderer>();
  // The alpha of 0.2 is there to show that the outline is drawn opaque: the colour expected below
  // has alpha 1.
  leaf->lineColor = {1, 0, 0, 0.2f};
  LayoutObject* bare = Spacer("Bare", row, 100, 200);
  LogCapture log(LogLevel::Error);
  screen->PrepareLayout(SCREEN_ORIENTATION::Landscape, Setting(FRUSTUM, PX));
  EXPECT_FALSE(line->Enabled()) << "preparation switches the outline off";
  screen->UpdateLayout(SCREEN_ORIENTATION::Landscape);
  ASSERT_TRUE(line->Enabled());
  EXPECT_TRUE(line->Loop());
  // The width is set in pixels, 5 of them, which is 0.05 units here.
  EXPECT_NEAR(line->StartWidth(), 5 * PX, 1e-6);
  EXPECT_EQ(line->StartColor(), Color(1, 0, 0, 1));
  // Four corners are enough because the loop draws the closing edge. Index 0 is the top left
  // corner and index 2 the one opposite.
  ASSERT_EQ(line->PositionCount(), 4u);
  ExpectNear(line->Positions()[0], {leaf->boundsRect.x, leaf->boundsRect.y, 0});
  ExpectNear(line->Positions()[2], {leaf->boundsRect.Right(), leaf->boundsRect.Bottom(), 0});
  EXPECT_TRUE(log.Contains(bare->Name())) << "an item without a line renderer says so";
  // Showing the other orientation erases this one's outlines.
  screen->UpdateLayout(SCREEN_ORIENTATION::Portrait);
  EXPECT_FALSE(line->Enabled());
}

TEST_F(LayoutTest, BrokenTreesReportWhatIsWrong) {
  struct Row {
    const char* message;
    // Builds one broken tree and must throw an Error whose text equals the message exactly,
    // including the names of the items and the trailing blank where there is one.
    std::function<void()> run;
  };
  const std::vector<Row> rows = {
      {"zero depth LayoutItem must be attached to LayoutManager.",
       [&] { Linear("Loose", screen, LayoutOrientation::vertical)->PrepareLayout(0); }},
      {"invalid type of child:Stray",
       [&] {
         LayoutManager* root = Root("Root");
         LinearLayout* row = Linear("Row", root, LayoutOrientation::horizontal);
         // A plain object without a layout item cannot be measured, so a container refuses it as a
         // child; the next row does the same directly under the root.
         GameObject::Create("Stray", &row->GetTransform());
         Prepare(root);
       }},
      {"invalid type of child:Stray",
       [&] {
         GameObject::Create("Stray", &Root("Root")->GetTransform());
         // Root() also leaves its result in lastRoot, so a row can build on the new root in one
         // expression and prepare it afterwards.
         Prepare(lastRoot);
       }},
      {"invalid layoutSize.matchParent count=2 ::: A B ",
       [&] {
         LayoutManager* root = Root("Root");
         // The sizes are fixed because a matchParent width inside a wrapping container would be
         // turned into wrapContents instead.
         LinearLayout* row =
             Linear("Row", root, LayoutOrientation::horizontal, LayoutSize::fixedPixels, LayoutSize::fixedPixels);
         Leaf("A", row, Box("BA", 1, 1), LayoutSize::matchParent);
         // A matches in width and B in height, yet they count together as 2: the limit does not
         // look at the axis.
         Leaf("B", row, Box("BB", 1, 1), LayoutSize::wrapContents, LayoutSize::matchParent);
         Prepare(root);
       }},
      {"LayoutObject cannot have child.[L]",
       [&] {
         LayoutObject* leaf = Leaf("L", Root("Root"), Box("B", 1, 1));
         GameObject::Create("Child", &leaf->GetTransform());
         Prepare(lastRoot);
       }},
      {"L : Dynamic binding must not be Dummy.",
       [&] {
         LayoutObject* leaf = Spacer("L", Root("Root"), 10, 10);
         // A dummy stands for empty space and has no object to wait for, so the two settings
         // contradict each other.
         leaf->layoutBindingType = LayoutBindingType::DynamicBinding;
         Prepare(lastRoot);
       }},
      {"L : static binding type must have layoutObject. null reference.",
       [&] {
         Leaf("L", Root("Root"), nullptr);
         Prepare(lastRoot);
       }},
      {"L : invalid layout size for Dummy object. Please use fixedXXX.",
       [&] {
         LayoutObject* leaf = Spacer("L", Root("Root"), 10, 10);
         // With no object there are no contents to wrap, so a dummy needs a fixed size on both
         // axes.
         leaf->layoutHeight = LayoutSize::wrapContents;
         Prepare(lastRoot);
       }},
      {"L : dummy must have null reference of layoutObject.",
       [&] {
         LayoutObject* leaf = Spacer("L", Root("Root"), 10, 10);
         leaf->layoutObject = Box("B", 1, 1);
         Prepare(lastRoot);
       }},
      {"L is not dynamic binding type.", [&] { Leaf("L", Root("Root"), Box("B", 1, 1))->BindDinamically(nullptr); }},
      {"L layoutObject is null.",
       [&] {
         LayoutObject* leaf = Leaf("L", Root("Root"), nullptr);
         leaf->layoutBindingType = LayoutBindingType::DynamicBinding;
         // Measuring the unbound leaf directly is an error, whereas preparing a tree that holds
         // one only logs a warning and leaves it unprepared.
         leaf->GetPreferredSize();
       }},
      {"L is not prepared.", [&] { Leaf("L", Root("Root"), Box("B", 1, 1))->UpdateLayout(); }},
      {"Row is not prepared.", [&] { Linear("Row", Root("Root"), LayoutOrientation::vertical)->UpdateLayout(); }},
      {"Root is not prepared.", [&] { Root("Root")->UpdateLayout(); }},
      {"Not Implemented.", [&] { Linear("Row", Root("Root"), LayoutOrientation::vertical)->SetLayoutEnabled(false); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    try {
      row.run();
      // A missing error is recorded without ending the loop, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
    }
    // A row stops at its error and hands no tree back, so the clean-up goes through the screen's
    // children. Without it the next row would start with the broken trees still under the screen.
    for (Transform* child : screenObject->transform.Children())
      Destroy(child->GetGameObject());
    engine->RunFrame(1 / 60.0f);
  }
}

}  // namespace
}  // namespace mr::ui
