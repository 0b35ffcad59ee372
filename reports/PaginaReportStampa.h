#pragma once
// A report page as the drawing engine draws on it: its lines go to the report in report units.

#include "drawing/PaginaReport.h"
#include "platform/Report.h"

class PaginaReportStampa : public PaginaReport {
public:
    explicit PaginaReportStampa(platform::Report& report) : report_(report) {}
    void MoveTo(double x, double y) override { report_.MoveTo(x, y); }
    void LineTo(double x, double y) override { report_.LineTo(x, y); }

private:
    platform::Report& report_;
};
