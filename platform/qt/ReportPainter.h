#pragma once
// Printer, PDF and preview output of a recorded report: its pages replayed through QPainter.

#include "platform/ReportDocument.h"

#include <string_view>

class QPagedPaintDevice;
class QPainter;

namespace platform::qt {

// Paints one page of the document. The painter's coordinates must be report dots (1/kReportDpi
// inch) from the paper's top-left corner; the caller scales it to its device (a preview by its
// zoom). The painter's state is kept.
void PaintReportPage(const ReportDocument& document, const ReportPage& page, QPainter& painter);

// Paints the document on a printer or a PDF writer, each page on a sheet of its own paper and
// orientation, from the paper's corner. When the device has page ranges, only those pages are
// painted. False when the device cannot begin or take a new page.
bool PrintReport(const ReportDocument& document, QPagedPaintDevice& device);

// Writes the document as a PDF file, through a temporary file beside it. Throws IoError.
void WriteReportPdf(const ReportDocument& document, std::string_view path,
                    std::string_view title = {});

} // namespace platform::qt
