/*
 * Turns control points into fixed-size arrays of curve samples, 21 for a Bezier curve and 101 for
 * a B-spline, and evaluates the binomial and basis functions behind them. The work is done in
 * reals on offsets from the first control point; the integer variants then round each offset and
 * add that point back, so moving the control points by whole units moves the samples by exactly as
 * much, short of clamping. The real and integer Bezier variants share one sampler, the two
 * B-spline entry points one weighted sum. No state outlives a call.
 */
#include "Curve.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// C(n, k) as a real, built by the multiplicative formula: exact while it fits 2^53.
double Coefficiente(int n, int k) {
    if (n <= k) return 1;
    if (k < 0) return 0;
    const int r = std::min(k, n - k);
    double c = 1;
    // After step i, c is C(n - r + i, i), a whole number, so the division leaves no remainder:
    // C(5, 2) goes 1, 4, then 4 * 5 / 2 = 10. Dividing before multiplying would lose this.
    for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
    return c;
}

double PotenzaIntera(double t, int e) {
    // A zero exponent gives 1 even for t = 0, which the end samples rely on.
    double r = 1;
    for (int i = 0; i < e; ++i) r *= t;
    return r;
}

// Coordinate of a sample relative to the first control point, rounded and moved back.
int Intero(double relativo, int origine) {
    // Rounding comes before the addition: offset 2.5 from origin 3 gives 2 + 3 = 5, where rounding
    // 5.5 would give 6. The sum is taken in 64 bits so that it is clamped rather than overflowing.
    return platform::ClampTo<int>(platform::Round(relativo) + static_cast<std::int64_t>(origine));
}

// Bernstein value for degrees whose coefficients overflow a real: the exponential of its
// logarithm, logC being the logarithm of the coefficient.
double BernsteinLog(double logC, int j, int n, double t) {
    // The ends are answered apart because there a logarithm is minus infinity, and multiplied by a
    // zero exponent it would give NaN.
    if (t <= 0) return j == 0 ? 1 : 0;
    if (t >= 1) return j == n ? 1 : 0;
    return std::exp(logC + j * std::log(t) + (n - j) * std::log1p(-t));
}

// The samples of the Bezier curve relative to the first control point: the sum over
// j = 1..n of (P(j) - P(0)) * C(n, j) * t^j * (1 - t)^(n - j). The power tables give the same
// products as repeated multiplication, in linear time per sample.
template <typename Punto>
std::array<PuntoReale, kPuntiBezier> CampioniBezier(std::span<const Punto> controllo) {
    std::array<PuntoReale, kPuntiBezier> punti{};
    if (controllo.empty()) return punti;
    const int n = static_cast<int>(controllo.size()) - 1;
    std::vector<double> coefficienti(n + 1);
    bool finiti = true;
    for (int j = 0; j <= n; ++j) {
        coefficienti[j] = Coefficiente(n, j);
        finiti = finiti && std::isfinite(coefficienti[j]);
    }
    if (!finiti) { // from degree 1030 on: logarithms of the coefficients
        // From here the whole table holds logarithms, the finite coefficients included; entry 0 is
        // log C(n, 0) = 0.
        coefficienti[0] = 0;
        for (int j = 1; j <= n; ++j)
            coefficienti[j] = coefficienti[j - 1] + std::log(n - j + 1.0) - std::log(j);
    }
    std::vector<double> potT(n + 1), potU(n + 1);
    const double x0 = controllo[0].x;
    const double y0 = controllo[0].y;
    for (int i = 0; i < kPuntiBezier; ++i) {
        const double t = i / 20.0;
        potT[0] = 1;
        potU[0] = 1;
        for (int e = 1; e <= n; ++e) {
            potT[e] = potT[e - 1] * t;
            potU[e] = potU[e - 1] * (1 - t);
        }
        PuntoReale s;
        // j starts at 1 because the first control point's own offset is zero. A single control
        // point therefore leaves each sample at zero.
        for (int j = 1; j <= n; ++j) {
            const double b = finiti ? coefficienti[j] * potT[j] * potU[n - j]
                                    : BernsteinLog(coefficienti[j], j, n, t);
            s.x += (controllo[j].x - x0) * b;
            s.y += (controllo[j].y - y0) * b;
        }
        punti[i] = s;
    }
    return punti;
}

// For n = 3 and k = 3 the knots 0..6 are 0, 0, 0, 1, 2, 2, 2.
double Nodo(int j, int n, int k) {
    if (j < k) return 0;
    if (j <= n) return j - k + 1;
    return n - k + 2;
}

// The basis values N(i, k, t) for i = 0..n, by the Cox-de Boor recursion evaluated level by
// level (each term 0 where its knot difference is 0).
void BaseBSpline(int n, int k, double t, std::vector<double>& base) {
    base.assign(static_cast<std::size_t>(n + k), 0.0);
    // The intervals are half open, so a repeated knot makes an empty one and at most one entry
    // starts at 1.
    for (int i = 0; i < n + k; ++i)
        base[i] = (Nodo(i, n, k) <= t && t < Nodo(i + 1, n, k)) ? 1.0 : 0.0;
    for (int d = 2; d <= k; ++d) {
        // Ascending i lets one array serve two levels: base[i + 1] still holds order d - 1 when
        // base[i] is overwritten. With n = 2, k = 2 and t = 0.5, the start 0, 1, 0, 0 becomes 0.5,
        // 0.5, 0. After the last level only entries 0..n are results.
        for (int i = 0; i <= n + k - d; ++i) {
            double v = 0;
            const double ui = Nodo(i, n, k);
            const double d1 = Nodo(i + d - 1, n, k) - ui;
            if (d1 != 0) v += (t - ui) * base[i] / d1;
            const double uid = Nodo(i + d, n, k);
            const double d2 = uid - Nodo(i + 1, n, k);
            if (d2 != 0) v += (uid - t) * base[i + 1] / d2;
            base[i] = v;
        }
    }
}

// Where every basis value is 0 the sum is (0, 0): the first control point for a caller passing
// offsets, the origin for one passing absolute points. base is scratch space, reused between
// samples.
PuntoReale SommaBSpline(std::span<const PuntoReale> controllo, int k, double t,
                        std::vector<double>& base) {
    const int n = static_cast<int>(controllo.size()) - 1;
    BaseBSpline(n, k, t, base);
    PuntoReale s;
    for (int i = 0; i <= n; ++i) {
        s.x += controllo[i].x * base[i];
        s.y += controllo[i].y * base[i];
    }
    return s;
}

} // namespace

std::int32_t Binomiale(int n, int k) {
    const double c = Coefficiente(n, k);
    // Tested before the cast, since converting an out-of-range real to an integer is undefined.
    // C(34, 17) = 2333606220 is clamped here.
    if (c >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(c);
}

// Expects i in 0..n; a negative exponent would count as a power of 1.
double Bernstein(int i, int n, double t) {
    const double c = Coefficiente(n, i);
    if (!std::isfinite(c)) {
        double logC = 0;
        for (int j = 1; j <= i; ++j) logC += std::log(n - j + 1.0) - std::log(j);
        return BernsteinLog(logC, i, n, t);
    }
    return c * PotenzaIntera(t, i) * PotenzaIntera(1 - t, n - i);
}

std::array<platform::Point, kPuntiBezier>
CalcolaPuntiBezier(std::span<const platform::Point> controllo) {
    std::array<platform::Point, kPuntiBezier> punti{};
    if (controllo.empty()) return punti;
    const auto campioni = CampioniBezier(controllo);
    for (int i = 0; i < kPuntiBezier; ++i)
        punti[i] = {Intero(campioni[i].x, controllo[0].x), Intero(campioni[i].y, controllo[0].y)};
    return punti;
}

std::array<PuntoReale, kPuntiBezier>
CalcolaPuntiBezierReali(std::span<const PuntoReale> controllo) {
    auto punti = CampioniBezier(controllo);
    if (controllo.empty()) return punti;
    for (auto& p : punti) {
        p.x += controllo[0].x;
        p.y += controllo[0].y;
    }
    return punti;
}

void DisegnaBezierReport(PaginaReport& report, std::span<const platform::Point> controllo) {
    const auto punti = CalcolaPuntiBezier(controllo);
    report.MoveTo(punti[0].x, punti[0].y);
    for (int i = 1; i < kPuntiBezier; ++i) report.LineTo(punti[i].x, punti[i].y);
}

int OrdineBSpline(double parametro) {
    // Clamped while still 64 bits wide, before narrowing to int. 2.5 rounds to 2, and 0.4 rounds
    // to 0 and is raised to 1.
    return std::clamp<std::int64_t>(platform::Round(parametro), 1, kOrdineMassimoBSpline);
}

PuntoReale PuntoBSpline(std::span<const PuntoReale> controllo, int k, double t) {
    if (controllo.empty()) return {};
    std::vector<double> base;
    return SommaBSpline(controllo, std::clamp(k, 1, kOrdineMassimoBSpline), t, base);
}

std::array<platform::Point, kPuntiBSpline>
CalcolaPuntiBSpline(int k, std::span<const platform::Point> controllo) {
    std::array<platform::Point, kPuntiBSpline> punti{};
    if (controllo.empty()) return punti;
    k = std::clamp(k, 1, kOrdineMassimoBSpline);
    const platform::Point p0 = controllo[0];
    std::vector<PuntoReale> relativi;
    relativi.reserve(controllo.size());
    for (const auto& p : controllo)
        relativi.push_back({static_cast<double>(p.x) - p0.x, static_cast<double>(p.y) - p0.y});
    const int n = static_cast<int>(controllo.size()) - 1;
    std::vector<double> base;
    for (int i = 0; i < kPuntiBSpline; ++i) {
        // With five control points n is 4, so sample 50 is taken at t = 2.
        const double t = i / 100.0 * n;
        const PuntoReale s = SommaBSpline(relativi, k, t, base);
        punti[i] = {Intero(s.x, p0.x), Intero(s.y, p0.y)};
    }
    return punti;
}
