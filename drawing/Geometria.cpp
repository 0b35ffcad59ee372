/*
 * Rotates, scales and shifts single points for callers that give angles in degrees, which Radianti
 * converts for the standard trigonometric functions.
 */
#include "Geometria.h"

#include <cmath>
#include <numbers>

namespace {

double Radianti(double gradi) {
    return gradi * std::numbers::pi / 180.0;
}

} // namespace

void RuotaPunto(double& x, double& y, double s, double a, double fx, double fy) {
    const double c = std::cos(Radianti(a));
    const double n = std::sin(Radianti(a));
    // Both results are computed before either reference is assigned, since each needs the old x
    // and y.
    const double xr = c * x + n * y;
    const double yr = -n * x + c * y;
    x = xr * s * fx;
    y = yr * s * fy;
}

PuntoReale SpostaPuntoAngolo(PuntoReale p, double d, double a) {
    // Handled apart so that x stays exactly p.x: the tangent there is only a huge rounded number.
    if (a == 90) return {p.x, p.y - d};
    if (a == 270) return {p.x, p.y + d};
    const double t = std::tan(Radianti(a));
    if ((a >= 0 && a <= 45) || (a > 315 && a <= 360)) return {p.x + d, p.y - t * d};
    if (a > 45 && a <= 135) return {p.x + d / t, p.y - d};
    if (a > 135 && a <= 225) return {p.x - d, p.y + t * d};
    return {p.x - d / t, p.y + d};
}
