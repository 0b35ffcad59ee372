#pragma once
// A composed report as pages of drawing operations: what the page composer records and what the
// printer, PDF, preview and page-file back ends replay.
//
// Every page is drawn on a device of kReportDpi dots per inch whose origin is the top-left corner
// of the paper, y growing downwards. Pen widths and picture pixels are device dots, so a pen of
// width 2 is 2/300 inch wide on every output. Texts are placed by the start of their baseline
// and turn about it by the font's rotation (tenths of a degree, counter-clockwise).

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

inline constexpr int kReportDpi = 300;

enum class Orientation : std::uint8_t { Portrait, Landscape };

// Paper size in tenths of a millimetre, as the sheet stands upright.
struct PaperSize {
    int width = 2100;
    int height = 2970;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

inline constexpr PaperSize kPaperA4{2100, 2970};

// A picture of width x height pixels, top row first, each 0x00BBGGRR.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
    bool Valid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Copy covers the page; And keeps the darker of picture and page in each channel, so the white
// parts of the picture leave the page as it was.
enum class PictureMode : std::uint8_t { Copy, And };

struct TextItem {
    Point origin; // start of the baseline
    std::string text;
    Font font;
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct PictureItem {
    Rect dest;                 // device dots, the picture stretched to fill it
    std::uint32_t picture = 0; // index into ReportDocument::pictures
    PictureMode mode = PictureMode::Copy;
    friend bool operator==(const PictureItem&, const PictureItem&) = default;
};

// Canvas operations keep the recording canvas's form; texts and pictures have their own.
using ReportItem = std::variant<Operation, TextItem, PictureItem>;

struct ReportPage {
    PaperSize paper;
    Orientation orientation = Orientation::Portrait;
    std::vector<ReportItem> items;

    // The page in device dots, turned by its orientation.
    Size DeviceSize() const;
    friend bool operator==(const ReportPage&, const ReportPage&) = default;
};

struct ReportDocument {
    std::vector<ReportPage> pages;
    // Each picture once, however many pages draw it.
    std::vector<Picture> pictures;
    friend bool operator==(const ReportDocument&, const ReportDocument&) = default;
};

// Tenths of a millimetre to device dots, rounded.
int PaperToDots(int tenthsOfMillimetre);

} // namespace platform
