/*
 * Checks the functions that combine, resize, move and test TRect values: a table of cases for
 * intersection and union, then one rectangle carried through a chain of changes.
 */
#include <gtest/gtest.h>

#include "Types.h"

namespace {

TEST(TypesTest, RectanglesCombine) {
  struct Case {
    TRect A, B, Intersection, Union;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(5, 5, 10, 10), Rect(0, 0, 15, 15)},
      {Rect(0, 0, 4, 4), Rect(4, 0, 8, 4), TRect{}, Rect(0, 0, 8, 4)},  // touching edges share nothing
      {Rect(0, 0, 4, 4), TRect{}, TRect{}, Rect(0, 0, 4, 4)},           // an empty one adds nothing
  };
  for (const Case& c : cases) {
    TRect r;
    EXPECT_EQ(IntersectRect(r, c.A, c.B), !IsRectEmpty(c.Intersection));
    EXPECT_EQ(r, c.Intersection);
    UnionRect(r, c.A, c.B);
    EXPECT_EQ(r, c.Union);
  }
}

TEST(TypesTest, RectangleHelpers) {
  TRect r = Bounds(2, 3, 10, 5);
  EXPECT_EQ(r, Rect(2, 3, 12, 8));
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 5);
  // Negative amounts pull all four edges inwards, so 10 by 5 shrinks by 2 and 4 to 8 by 1.
  InflateRect(r, -1, -2);
  EXPECT_EQ(r, Rect(3, 5, 11, 6));
  OffsetRect(r, -3, 1);
  EXPECT_EQ(r, Rect(0, 6, 8, 7));
  EXPECT_TRUE(PtInRect(r, {0, 6}));
  // The right edge, 8, lies outside, while the left and top edges lie inside.
  EXPECT_FALSE(PtInRect(r, {8, 6}));
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
  EXPECT_EQ(CenterPoint(Rect(0, 0, 10, 4)), Point(5, 2));
}

}  // namespace
