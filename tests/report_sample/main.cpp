// Writes the sample report as PDF, through a PDF printer, as a page file (and that file read back
// as PDF again) and as RTF, into the directory given, for the output checks.

#include "SampleReport.h"

#include "platform/Files.h"
#include "platform/ReportPageFile.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"

#include <QGuiApplication>
#include <QPrinter>

#include <cstdio>
#include <exception>
#include <string>

using namespace platform;

// Returns 2 when the argument count is wrong, 1 when an output fails and 0 once every file is
// written. Files written before a failure stay in the directory.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella>\n", argv[0]);
        return 2;
    }
    // Qt reads this variable while the application object is constructed, so it must be set first.
    // Unset or empty becomes offscreen, which needs no display; a value such as xcb is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string dir = argv[1];
    try {
        MakeDirectories(dir);
        const qt::ReportQtMetrics metrics;

        ReportRecorder recorder(metrics);
        ComposeSampleReport(recorder);
        const ReportDocument document = recorder.TakeDocument();
        qt::WriteReportPdf(document, JoinPath(dir, "campione.pdf"), "Relazione di calcolo");
        WritePageFile(JoinPath(dir, "campione.rpp"), document);
        // Reads the page file written just above, so the two steps cannot be swapped.
        qt::WriteReportPdf(ReadPageFile(JoinPath(dir, "campione.rpp")),
                           JoinPath(dir, "campione-da-rpp.pdf"));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(JoinPath(dir, "campione-stampante.pdf")));
        // Failure arrives here as a return value, not an exception, and ends the run before the
        // RTF is written.
        if (!qt::PrintReport(document, printer)) {
            std::fprintf(stderr, "stampa su PDF non riuscita\n");
            return 1;
        }

        ReportRtf rtf(metrics);
        // The RTF is composed afresh from the report calls, not converted from the recorded
        // document.
        ComposeSampleReport(rtf);
        rtf.Save(JoinPath(dir, "campione.rtf"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
