#pragma once
// Fixed measures with narrower characters, 0.45 em, close to the real fonts' average: the
// tables' columns come out as on paper.

#include "platform/ReportMetrics.h"

#include <string_view>

class MetricheStrette : public platform::FixedReportMetrics {
public:
    double TextWidth(const platform::Font& font, std::string_view text) const override {
        return FixedReportMetrics::TextWidth(font, text) * 0.75;
    }
};
