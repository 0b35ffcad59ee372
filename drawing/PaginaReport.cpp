/*
 * Forwards report lines to a canvas, converting both ends through one scaling so that joined
 * segments share a pixel.
 */
#include "PaginaReport.h"

#include "platform/Numbers.h"

void PaginaReportSuCanvas::MoveTo(double x, double y) {
    canvas_.MoveTo(Pixel(x, y));
}

void PaginaReportSuCanvas::LineTo(double x, double y) {
    canvas_.LineTo(Pixel(x, y));
}

platform::Point PaginaReportSuCanvas::Pixel(double x, double y) const {
    return {platform::RoundTo<int>(x * scala_), platform::RoundTo<int>(y * scala_)};
}
