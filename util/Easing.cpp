#include "util/Easing.h"

namespace qz {

double cubicBezierEase(double x1, double y1, double x2, double y2, double x) {
    // X(t) grows over [0, 1] for the curves in use, so halving the interval
    // 30 times finds t without solving the cubic; Y is read at the middle of
    // the interval that remains, which keeps it within 1e-9 of the curve.
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 30; ++i) {
        const double t = (lo + hi) / 2.0;
        const double u = 1.0 - t;
        const double bx = 3.0 * x1 * t * u * u + 3.0 * x2 * t * t * u + t * t * t;
        if (x > bx)
            lo = t;
        else
            hi = t;
    }
    const double t = (lo + hi) / 2.0;
    const double u = 1.0 - t;
    return 3.0 * y1 * t * u * u + 3.0 * y2 * t * t * u + t * t * t;
}

}  // namespace qz
