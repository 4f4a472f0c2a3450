#pragma once
// Easing curves the animated views share.

namespace qz {

// The CSS cubic-bezier timing curve through (0,0), (x1,y1), (x2,y2), (1,1)
// at x (not clamped: outside 0..1 the search ends at the nearer end).
double cubicBezierEase(double x1, double y1, double x2, double y2, double x);

}  // namespace qz
