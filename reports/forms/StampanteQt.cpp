/*
 * Describes the printer to the print code and sends reports to it, all through the one QPrinter
 * that StampanteApplicazione keeps. Since that object is shared, a queue, paper or output file set
 * on it shows in the next call of Stampante, Stampa or Riga. For the same reason Stampa puts the
 * page layout back and clears the range after a run.
 */
#include "reports/forms/StampanteQt.h"

#include "platform/qt/ReportPainter.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

// A printer set to write a PDF file (as tests and a print to file do). Without any queue Qt
// falls back to PDF output with no file, which is no printer.
bool FileOPdf(const QPrinter& p) {
    return p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
}

// Points and picas are 1/72 and 1/6 of an inch, so 18 points give 18 * 25.4 / 72 = 6.35 mm; a
// cicero is 12 Didot points, 12 * 0.376 = 4.512.
double InMillimetri(double valore, QPageLayout::Unit unita) {
    switch (unita) {
    case QPageLayout::Millimeter:
        return valore;
    case QPageLayout::Point:
        return valore * 25.4 / 72.0;
    case QPageLayout::Inch:
        return valore * 25.4;
    case QPageLayout::Pica:
        return valore * 25.4 / 6.0;
    case QPageLayout::Didot:
        return valore * 0.376;
    case QPageLayout::Cicero:
        return valore * 4.512;
    }
    return valore;
}

} // namespace

QPrinter& StampanteApplicazione() {
    static std::unique_ptr<QPrinter> stampante;
    // Built on first use because a QPrinter needs the Qt application object to exist already.
    if (!stampante) stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *stampante;
}

UscitaStampante::Info StampanteQt::Stampante() const {
    QPrinter& p = StampanteApplicazione();
    Info info;
    info.Presente = FileOPdf(p) || (p.outputFormat() == QPrinter::NativeFormat &&
                                    !p.printerName().isEmpty() && p.isValid());
    if (!info.Presente) return info;
    const QPageLayout layout = p.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    // Tenths of a millimetre; the 0.5 rounds where the cast would truncate, so a 215.9 mm width
    // gives 2159.
    info.Carta = {static_cast<int>(mm.width() * 10 + 0.5),
                  static_cast<int>(mm.height() * 10 + 0.5)};
    // The smallest margins the device allows, not the ones currently set.
    const QMarginsF m = layout.minimumMargins();
    info.BordoSx = InMillimetri(m.left(), layout.units());
    info.BordoSu = InMillimetri(m.top(), layout.units());
    info.BordoDx = InMillimetri(m.right(), layout.units());
    info.BordoGiu = InMillimetri(m.bottom(), layout.units());
    info.UnaCopia = !FileOPdf(p) && !p.supportsMultipleCopies();
    return info;
}

bool StampanteQt::Stampa(const platform::ReportDocument& documento, int da, int a, int copie) {
    QPrinter& p = StampanteApplicazione();
    const QPageLayout prima = p.pageLayout();
    p.setDocName(QStringLiteral("Rapporto TALVO4"));
    p.setFromTo(da, a);
    p.setCopyCount(copie);
    const bool ok = platform::qt::PrintReport(documento, p);
    p.setPageLayout(prima);
    // 0, 0 means no range to Qt.
    p.setFromTo(0, 0);
    return ok;
}

std::string StampanteQt::Riga() {
    QPrinter& p = StampanteApplicazione();
    if (FileOPdf(p)) return p.outputFileName().toStdString();
    if (p.printerName().isEmpty() || QPrinterInfo::availablePrinters().isEmpty())
        return "Nessuna stampante installata!";
    const QPrinterInfo info = QPrinterInfo::printerInfo(p.printerName());
    return (p.printerName() + QStringLiteral(" su ") + info.location()).toStdString();
}
