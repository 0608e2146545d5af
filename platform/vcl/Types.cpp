/*
 * Joins rectangles, ignoring empty ones, and finds their centres.
 */
#include "Types.h"

#include <algorithm>

bool UnionRect(TRect& dest, const TRect& a, const TRect& b) {
  if (IsRectEmpty(a)) dest = IsRectEmpty(b) ? TRect{} : b;
  else if (IsRectEmpty(b)) dest = a;
  else
    dest = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
  return !IsRectEmpty(dest);
}

// Halves truncate toward zero: edges -5 and 0 give -2.
TPoint CenterPoint(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
