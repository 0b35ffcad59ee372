#pragma once
// Bezier and B-spline curves sampled into points.

#include "Geometria.h"
#include "PaginaReport.h"

#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kPuntiBezier = 21;
inline constexpr int kPuntiBSpline = 101;
// Orders of B-splines are clamped to 1..kOrdineMassimoBSpline, so that a value read from a
// file cannot make a curve take unbounded time.
inline constexpr int kOrdineMassimoBSpline = 20;

// The binomial coefficient C(n, k): 1 when n <= k, 0 when k < 0; values beyond the 32-bit
// range are clamped.
std::int32_t Binomiale(int n, int k);

// C(n, i) * t^i * (1 - t)^(n - i) for t in 0..1, the powers taken by repeated multiplication.
// Beyond the 32-bit range of Binomiale the coefficient is a real (exact up to 2^53); beyond the
// range of reals (degrees from 1030 on) the value is taken through logarithms.
double Bernstein(int i, int n, double t);

// The Bezier curve of degree m - 1 through the m control points, sampled at t = i / 20 for
// i = 0..20. Computed relative to the first control point; the integer variant rounds (halves
// to even) before adding it back, clamped to the integer range. No control points: all (0, 0).
std::array<platform::Point, kPuntiBezier>
CalcolaPuntiBezier(std::span<const platform::Point> controllo);
std::array<PuntoReale, kPuntiBezier> CalcolaPuntiBezierReali(std::span<const PuntoReale> controllo);

// Draws the same 21 points on a report page: a move to the first, lines to the others.
void DisegnaBezierReport(PaginaReport& report, std::span<const platform::Point> controllo);

// One point of the uniform B-spline of order k over the control points 0..n (n = size - 1) at
// parameter t. Knots: 0 below k, j - k + 1 from k to n, n - k + 2 above n.
PuntoReale PuntoBSpline(std::span<const PuntoReale> controllo, int k, double t);

// The B-spline of order k sampled at t = i / 100 * n for i = 0..100, relative to the first
// control point and rounded as for Bezier curves. From order 2 up the last sample falls on the
// first control point (every basis value is 0 at t = n). No control points: all (0, 0).
std::array<platform::Point, kPuntiBSpline>
CalcolaPuntiBSpline(int k, std::span<const platform::Point> controllo);

// A B-spline order as stored (a real) clamped to 1..kOrdineMassimoBSpline.
int OrdineBSpline(double parametro);
