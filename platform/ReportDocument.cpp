/*
 * Converts paper sizes to device dots, swapping the sides for landscape; an upright A4 sheet gives
 * 2480 x 3508.
 */
#include "platform/ReportDocument.h"

#include "platform/Numbers.h"

namespace platform {

int PaperToDots(int tenthsOfMillimetre) {
    // 254 tenths of a millimetre make one inch.
    return RoundTo<int>(tenthsOfMillimetre / 254.0 * kReportDpi);
}

Size ReportPage::DeviceSize() const {
    const int w = PaperToDots(paper.width);
    const int h = PaperToDots(paper.height);
    return orientation == Orientation::Landscape ? Size{h, w} : Size{w, h};
}

} // namespace platform
