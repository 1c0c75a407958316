/*
 * Computes sine and cosine together: the angle is split into quarter turns and a small remainder,
 * two Taylor series are summed for the remainder, and the quarter decides how the sums are swapped
 * and negated.
 */
#include "engine/nav/NavMath.h"

namespace engine::nav {

void SinCosDegrees(double degrees, double& sine, double& cosine) {
    // Infinity and NaN have no quarter turn to convert to int, so they get the answer for 0
    // degrees.
    if (!std::isfinite(degrees)) {
        sine = 0.0;
        cosine = 1.0;
        return;
    }
    double r = degrees - 360.0 * std::floor(degrees / 360.0);
    // Nearest quarter turn, then a remainder within ±45°, where the series below converges to full precision.
    const double quarter = std::floor(r / 90.0 + 0.5);
    // Rounding up can give quarter 4, which the mask folds to 0. For 350 degrees x is still taken
    // from the unmasked 4: 350 - 360 = -10 degrees.
    const int q = static_cast<int>(quarter) & 3;
    const double x = (r - 90.0 * quarter) * (3.14159265358979323846 / 180.0);
    const double x2 = x * x;
    // Taylor series to x^17 / x^16: the first dropped term is below 1e-17 for |x| <= pi/4.
    double sinSum = 0.0;
    double cosSum = 0.0;
    {
        // Horner form with the reciprocal factorials.
        const double sc[] = {1.0,
                             -1.0 / 6.0,
                             1.0 / 120.0,
                             -1.0 / 5040.0,
                             1.0 / 362880.0,
                             -1.0 / 39916800.0,
                             1.0 / 6227020800.0,
                             -1.0 / 1307674368000.0,
                             1.0 / 355687428096000.0};
        const double cc[] = {1.0,
                             -1.0 / 2.0,
                             1.0 / 24.0,
                             -1.0 / 720.0,
                             1.0 / 40320.0,
                             -1.0 / 3628800.0,
                             1.0 / 479001600.0,
                             -1.0 / 87178291200.0,
                             1.0 / 20922789888000.0};
        // Both series run in x2, highest term first; the sine's odd powers get their missing
        // factor x after the loop.
        for (int i = 8; i >= 0; --i) {
            sinSum = sinSum * x2 + sc[i];
            cosSum = cosSum * x2 + cc[i];
        }
        sinSum *= x;
    }
    // Each quarter turn maps (sine, cosine) to (cosine, -sine). For 100 degrees q is 1 and x is 10
    // degrees, so the sine is cos 10 and the cosine is -sin 10.
    switch (q) {
        case 0:
            sine = sinSum;
            cosine = cosSum;
            break;
        case 1:
            sine = cosSum;
            cosine = -sinSum;
            break;
        case 2:
            sine = -sinSum;
            cosine = -cosSum;
            break;
        default:
            sine = -cosSum;
            cosine = sinSum;
            break;
    }
}

}  // namespace engine::nav
