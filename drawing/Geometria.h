#pragma once
// Point transforms shared by the drawing model and its painters. Angles are in degrees; model
// y grows downwards on the screen.

struct PuntoReale {
    double x = 0;
    double y = 0;
    friend bool operator==(const PuntoReale&, const PuntoReale&) = default;
};

// Rotates (x, y) by a about the origin, then scales by s * fx on x and s * fy on y:
//     x' = cos a * x + sin a * y,   y' = -sin a * x + cos a * y.
// With unit factors it turns clockwise on the y-down screen; with a = 0 and a factor of -1 it
// mirrors.
void RuotaPunto(double& x, double& y, double s, double a, double fx, double fy);

// Moves p by d along the dominant axis of the direction a: exactly 90 and 270 move straight
// up and down; otherwise the octant of a picks the axis that moves by d, and tan a gives the
// other one. Angles outside 0..360 take the last row of the table (x - d / tan a, y + d).
PuntoReale SpostaPuntoAngolo(PuntoReale p, double d, double a);
