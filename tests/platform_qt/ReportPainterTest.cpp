// Report texts measured with the real fonts and pages painted through QPainter: what is
// measured is what is drawn, at the place the composer chose.

#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"

#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/TempDir.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::qt;

namespace {

Font Named(const char* name, double size) {
    Font f;
    f.name = name;
    f.size = size;
    return f;
}

// The page painted on a white image at 300 dots per inch.
QImage Painted(const ReportDocument& doc, std::size_t page = 0) {
    const Size s = doc.pages[page].DeviceSize();
    QImage image(s.width, s.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(doc, doc.pages[page], painter);
    return image;
}

// The box of the pixels darker than mid grey.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

int PdfPages(const QByteArray& pdf) {
    return static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type /Page[^s]"))));
}

} // namespace

TEST(ReportQtMetrics, ArialAndCourierAreTheirLiberationStandIns) {
    EXPECT_EQ(QFontInfo(ReportQtFont(Named("Arial", 10), kReportDpi)).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(ReportQtFont(Named("courier", 10), kReportDpi)).family(),
              QStringLiteral("Liberation Mono"));

    const ReportQtMetrics m;
    const double arial = m.TextWidth(Named("Arial", 10), "Relazione di calcolo");
    EXPECT_DOUBLE_EQ(arial, m.TextWidth(Named("Liberation Sans", 10), "Relazione di calcolo"));
    EXPECT_EQ(m.TextWidth(Named("Courier", 10), "iii"), m.TextWidth(Named("Courier", 10), "MMM"));
}

TEST(ReportQtMetrics, MeasuresScaleWithTheSizeAndMakeSenseForBadSizes) {
    const ReportQtMetrics m;
    const double w10 = m.TextWidth(Named("Arial", 10), "Portata 1234 l/h");
    const double w20 = m.TextWidth(Named("Arial", 20), "Portata 1234 l/h");
    EXPECT_GT(w10, 0);
    EXPECT_NEAR(w20 / w10, 2, 0.03);
    const FontExtents e = m.Extents(Named("Arial", 12));
    // Liberation Sans: ascent 0.905 em, descent 0.212 em; the em is 50 dots at 12 points.
    EXPECT_NEAR(e.ascent, 45.3, 1);
    EXPECT_NEAR(e.descent, 10.6, 1);
    EXPECT_GE(e.lineSpacing, e.ascent + e.descent - 0.01);
    for (const double bad : {0.0, -0.0, std::nan("")}) {
        EXPECT_EQ(m.TextWidth(Named("Arial", bad), "abc"), 0);
        EXPECT_EQ(m.Extents(Named("Arial", bad)).lineSpacing, 0);
    }
    // A negative size is the same font.
    EXPECT_EQ(m.TextWidth(Named("Arial", -10), "abc"), m.TextWidth(Named("Arial", 10), "abc"));
}

TEST(ReportPainter, TextsAreDrawnWhereTheComposerMeasuredThem) {
    const ReportQtMetrics metrics;
    ReportRecorder r(metrics);
    r.SetPaper({500, 500}); // 591 dots square
    r.Start();
    r.SetFont(Named("Arial", 12));
    r.GotoXY(0, 200);
    r.PrintRight("HAMMER 1234", 500);
    const QRect plain = Ink(Painted(r.Document()));
    const double width = r.TextWidth("HAMMER 1234");
    // Ink ends at the anchor, starts about a width before it, and stands on the baseline.
    EXPECT_LE(plain.right(), 500);
    EXPECT_GE(plain.right(), 496);
    EXPECT_NEAR(plain.left(), 500 - width, 5);
    EXPECT_EQ(plain.bottom(), 199);
    EXPECT_NEAR(plain.top(), 200 - 0.716 * 50, 2); // cap height of Liberation Sans

    ReportRecorder turned(metrics);
    turned.SetPaper({500, 500});
    turned.Start();
    turned.SetFont(Named("Arial", 12));
    turned.SetFontRotation(90);
    turned.PrintXY(300, 500, "HAMMER 1234");
    const QRect up = Ink(Painted(turned.Document()));
    // A quarter turn counter-clockwise: it runs upwards, the letters' tops to the left.
    EXPECT_EQ(up.right(), 299);
    EXPECT_NEAR(up.left(), 300 - 0.716 * 50, 2);
    EXPECT_GE(up.bottom(), 493);
    EXPECT_LE(up.bottom(), 500);
    EXPECT_NEAR(up.top(), 500 - width, 5);
}

TEST(ReportPainter, ShapesAndPicturesCombineWithThePage) {
    ReportDocument doc;
    ReportPage& page = doc.pages.emplace_back();
    page.paper = {100, 100}; // 118 dots square
    Operation black;
    black.kind = OperationKind::FillRect;
    black.brush = {clBlack, BrushStyle::Solid};
    black.rect = {0, 0, 50, 118};
    page.items.push_back(black);
    doc.pictures.push_back({2, 1, {RgbColor(128, 128, 128), clWhite}});
    page.items.push_back(PictureItem{{0, 60, 100, 80}, 0, PictureMode::And});
    page.items.push_back(PictureItem{{0, 90, 100, 110}, 0, PictureMode::Copy});
    page.items.push_back(PictureItem{{0, 0, 10, 10}, 5, PictureMode::Copy}); // no such picture

    const QImage image = Painted(doc);
    EXPECT_EQ(qGray(image.pixel(30, 20)), 0);
    EXPECT_EQ(qGray(image.pixel(75, 20)), 255);
    // And: the grey half over black stays black, the white half leaves white as it was.
    EXPECT_EQ(qGray(image.pixel(25, 70)), 0);
    EXPECT_EQ(qGray(image.pixel(75, 70)), 255);
    // Copy covers whatever was there.
    EXPECT_NEAR(qGray(image.pixel(25, 100)), 128, 1);
    EXPECT_EQ(qGray(image.pixel(75, 100)), 255);
    // Over white, the grey half of the And picture shows.
    ReportDocument light = doc;
    light.pages[0].items.erase(light.pages[0].items.begin());
    EXPECT_NEAR(qGray(Painted(light).pixel(25, 70)), 128, 1);
}

TEST(ReportPainter, PrintsEachPageOnItsSheetAndOnlyTheRangeAsked) {
    ReportDocument doc;
    for (int i = 0; i < 3; ++i) {
        ReportPage& page = doc.pages.emplace_back();
        page.orientation = i == 1 ? Orientation::Landscape : Orientation::Portrait;
        page.items.push_back(
            TextItem{{100, 100}, "pagina " + std::to_string(i + 1), Named("Arial", 10)});
    }
    auto print = [&](const QPageRanges& ranges) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(kReportDpi);
            writer.setPageRanges(ranges);
            EXPECT_TRUE(PrintReport(doc, writer));
        }
        return bytes;
    };
    const QByteArray all = print({});
    EXPECT_EQ(PdfPages(all), 3);
    EXPECT_EQ(all.count("/MediaBox [0 0 595"), 2);
    EXPECT_EQ(all.count("/MediaBox [0 0 842"), 1);
    QPageRanges range;
    range.addRange(2, 3);
    EXPECT_EQ(PdfPages(print(range)), 2);
}

TEST(ReportPainter, WritesPdfFiles) {
    TempDir dir;
    ReportDocument doc;
    doc.pages.emplace_back();
    WriteReportPdf(doc, dir / "rapporto.pdf", "Relazione");
    const auto bytes = ReadWholeFile(dir / "rapporto.pdf");
    const QByteArray pdf(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 1);
    // A document with no page still gives a PDF of one blank sheet.
    WriteReportPdf(ReportDocument{}, dir / "vuoto.pdf");
    EXPECT_TRUE(FileExists(dir / "vuoto.pdf"));
    EXPECT_THROW(WriteReportPdf(doc, dir / "manca/rapporto.pdf"), IoError);
}
