/*
 * Shows how far the reading of a file has got, in a single window reached through a global
 * pointer. ApriProgressoDXF creates it with the total, AvanzaProgressoDXF adds increments and
 * moves the bar, and ChiudiProgressoDXF destroys it. ProgressoFinestraDXF adapts a reader that
 * reports running totals to those increments.
 */
#include "drawing/view/FormEvoluzioneDXF.h"

#include "platform/Files.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

// Null while no window is open, which turns AvanzaProgressoDXF into a no-op. The open and close
// functions own the object.
TFormEvoluzioneDXF* FormEvoluzioneDXF = nullptr;

TFormEvoluzioneDXF::TFormEvoluzioneDXF(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FormEvoluzioneDXF"));
    setWindowTitle(QStringLiteral("Lettura DXF"));
    setFixedSize(344, 110);
    Label1 = new QLabel(QStringLiteral("ATTENDERE: Conversione in corso ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto meter = [this](const char* nome, const char* colore) {
        auto* m = new QProgressBar(this);
        m->setObjectName(QString::fromLatin1(nome));
        m->setRange(0, 100);
        m->setValue(0);
        m->setTextVisible(true);
        m->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                             .arg(QString::fromLatin1(colore)));
        return m;
    };
    OvcMeter1 = meter("OvcMeter1", "lime");
    OvcMeter2 = meter("OvcMeter2", "blue");
    auto etichetta = [this](const char* nome, const char* testo) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->hide();
        return l;
    };
    lbScansione = etichetta("lbScansione", "Scansione riga file");
    lbConversione = etichetta("lbConversione", "Conversione");
    lbRiga = etichetta("lbRiga", "");
    lbAtomo = etichetta("lbAtomo", "");
    lbTot = etichetta("lbTot", "");
    OvcMeter2->hide();
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(OvcMeter1);
    for (QWidget* w : {static_cast<QWidget*>(lbScansione), static_cast<QWidget*>(lbRiga),
                       static_cast<QWidget*>(lbConversione), static_cast<QWidget*>(lbAtomo),
                       static_cast<QWidget*>(OvcMeter2), static_cast<QWidget*>(lbTot)})
        l->addWidget(w);
}

std::uint64_t DimensioneFileDXF(const std::string& nomeFile) {
    platform::BinaryFile file(nomeFile, platform::BinaryFile::Mode::ReadOnly);
    return file.Size();
}

void ApriProgressoDXF(std::uint64_t totale, QWidget* parent) {
    // A window left from an earlier reading is destroyed first, so two never coexist.
    ChiudiProgressoDXF();
    auto* f = new TFormEvoluzioneDXF(parent);
    // Closing the window merely hides it; the object must live on because the global pointer still
    // refers to it.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Totale = totale;
    f->lbTot->setText(QString::number(totale));
    f->Letti = 0;
    f->OvcMeter1->setValue(0);
    f->OvcMeter2->setValue(0);
    FormEvoluzioneDXF = f;
    f->show();
}

void AvanzaProgressoDXF(std::uint64_t byte) {
    TFormEvoluzioneDXF* f = FormEvoluzioneDXF;
    if (!f) return;
    f->Letti += byte;
    // A total of 0 counts as finished, which avoids dividing by zero. Otherwise 50 bytes of 200
    // give 25.
    const int p = f->Totale == 0
                      ? 100
                      : static_cast<int>(std::lround(100.0 * static_cast<double>(f->Letti) /
                                                     static_cast<double>(f->Totale)));
    f->Percentuale = p;
    // Whenever the percentage changes: a file read in large blocks moves it by many points
    // at a time.
    if (p != f->OvcMeter1->value()) {
        // The bar is held within 0 to 100, while Percentuale keeps the unclamped figure: 220 bytes
        // against a total of 200 store 110 and show 100.
        f->OvcMeter1->setValue(p < 0 ? 0 : (p > 100 ? 100 : p));
        // repaint() draws at once, without waiting for the event loop, which may not run during a
        // long reading.
        f->OvcMeter1->repaint();
    }
}

void ChiudiProgressoDXF() {
    delete FormEvoluzioneDXF;
    // Resetting the pointer makes a second close harmless, since deleting null does nothing.
    FormEvoluzioneDXF = nullptr;
}

ProgressoLetturaDXF ProgressoFinestraDXF() {
    // The last total is held by shared pointer, so copies of the callback go on from the same
    // count. Reports of 100, 250 and 250 advance by 100, by 150 and not at all; a smaller total
    // advances nothing and becomes the new base.
    auto precedenti = std::make_shared<std::uint64_t>(0);
    return [precedenti](std::uint64_t letti, std::uint64_t) {
        if (letti > *precedenti) AvanzaProgressoDXF(letti - *precedenti);
        *precedenti = letti;
    };
}
