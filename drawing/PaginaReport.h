#pragma once
// What the drawing engine draws on a report page: lines in the report's units. The report
// engine implements it over its page; PaginaReportSuCanvas draws the same on a canvas.

#include "platform/Canvas.h"

class PaginaReport {
public:
    virtual ~PaginaReport() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
};

// Report units on a canvas: a unit is pixelPerUnita pixels, rounded (halves to even) and
// clamped to the canvas's integer range.
class PaginaReportSuCanvas : public PaginaReport {
public:
    explicit PaginaReportSuCanvas(platform::Canvas& canvas, double pixelPerUnita = 1.0)
        : canvas_(canvas), scala_(pixelPerUnita) {}

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;

private:
    platform::Point Pixel(double x, double y) const;

    platform::Canvas& canvas_;
    double scala_;
};
