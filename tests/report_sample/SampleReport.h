#pragma once
// A sample report that exercises the report engine the way the report writers do: page
// furniture at every page end, a memo, a boxed and shaded table over two pages with its title
// rows repeated, a rotated text, an arc, and a landscape page.

namespace platform {
class Report;
}

// Rows of the sample's table.
inline constexpr int kSampleRows = 60;

void ComposeSampleReport(platform::Report& report);
