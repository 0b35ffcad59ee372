/*
 * Shows how far a run has come, in three percentage meters and a line of text. The run calls
 * Inizia with the number of plants, then reports each plant, node and element; every report adds
 * its step to its own count, and those for plants and nodes also set the total of the level below
 * and restart it. A report before its total is known leaves its meter at 0. Ridisegna follows each
 * report, since the run keeps the event loop busy. One window exists at a time, held in the global
 * pointer.
 */
#include "plan/forms/FormEvoluzioneMotoreCAD.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

TFormEvoluzioneMotoreCAD* FormEvoluzioneMotoreCAD = nullptr;

namespace {

QProgressBar* Misuratore(QWidget* parent, const char* nome, const char* colore) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(QString::fromUtf8(nome));
    g->setRange(0, 100);
    g->setValue(0);
    g->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: %1; }")
                         .arg(QString::fromUtf8(colore)));
    return g;
}

// Share done as a whole percentage: 2 of 3 gives 67. A total of 0 gives 0 instead of a division by
// zero, and 5 of 4 stops at 100, the end of the meter's range.
int Percento(int fatti, int totale) {
    if (totale <= 0) return 0;
    return std::min(100, static_cast<int>(std::lround(fatti * 100.0 / totale)));
}

} // namespace

TFormEvoluzioneMotoreCAD::TFormEvoluzioneMotoreCAD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEvoluzioneMotoreCAD"));
    setWindowTitle(QStringLiteral("Aggiornamento schemi 2D"));
    // CustomizeWindowHint with the title alone leaves out the close button, so the title bar
    // offers no way to dismiss the window during a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* l = new QVBoxLayout(this);
    lblTesto = new QLabel(this);
    lblTesto->setObjectName(QStringLiteral("lblTesto"));
    GaugeElementi = Misuratore(this, "GaugeElementi", "lime");
    GaugeNodi = Misuratore(this, "GaugeNodi", "blue");
    GaugeImpianti = Misuratore(this, "GaugeImpianti", "fuchsia");
    l->addWidget(lblTesto);
    l->addWidget(GaugeElementi);
    l->addWidget(GaugeNodi);
    l->addWidget(GaugeImpianti);
    setFixedSize(360, 140);
}

// repaint() draws at once instead of queuing. Leaving user input out keeps a click or key from
// starting another command in the middle of the run.
void TFormEvoluzioneMotoreCAD::Ridisegna() {
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormEvoluzioneMotoreCAD::Inizia(int impianti) {
    NumeroImpianti = static_cast<std::uint16_t>(impianti);
    ImpiantiFatti = NodiFatti = ElementiFatti = NumeroNodi = NumeroElementi = 0;
    GaugeElementi->setValue(0);
    GaugeNodi->setValue(0);
    GaugeImpianti->setValue(0);
    lblTesto->clear();
    GaugeImpianti->setVisible(impianti > 1);
    Ridisegna();
}

void TFormEvoluzioneMotoreCAD::AvanzaImpianto(int passo, int nodi, const std::string& testo) {
    ImpiantiFatti = static_cast<std::uint16_t>(ImpiantiFatti + passo);
    GaugeImpianti->setValue(Percento(ImpiantiFatti, NumeroImpianti));
    lblTesto->setText(QString::fromStdString(testo));
    NumeroNodi = static_cast<std::uint16_t>(nodi);
    NodiFatti = 0;
    GaugeNodi->setValue(0);
    // Hidden only when a single plant has a single node; one plant with five nodes still shows it.
    GaugeNodi->setVisible(!(NumeroImpianti == 1 && nodi == 1));
    NumeroElementi = ElementiFatti = 0;
    GaugeElementi->setValue(0);
    Ridisegna();
}

void TFormEvoluzioneMotoreCAD::AvanzaNodo(int passo, int elementi, const std::string& testo) {
    NodiFatti = static_cast<std::uint16_t>(NodiFatti + passo);
    GaugeNodi->setValue(Percento(NodiFatti, NumeroNodi));
    lblTesto->setText(QString::fromStdString(testo));
    NumeroElementi = static_cast<std::uint16_t>(elementi);
    ElementiFatti = 0;
    GaugeElementi->setValue(0);
    Ridisegna();
}

void TFormEvoluzioneMotoreCAD::AvanzaElemento(int passo, const std::string& testo) {
    ElementiFatti = static_cast<std::uint16_t>(ElementiFatti + passo);
    GaugeElementi->setValue(Percento(ElementiFatti, NumeroElementi));
    lblTesto->setText(QString::fromStdString(testo));
    Ridisegna();
}

// Only hides the window; ChiudiProgressoCAD2D frees it.
void TFormEvoluzioneMotoreCAD::Chiudi() {
    hide();
}

TFormEvoluzioneMotoreCAD* ApriProgressoCAD2D(QWidget* parent) {
    // Frees an earlier window first, as the global pointer can hold only one.
    ChiudiProgressoCAD2D();
    FormEvoluzioneMotoreCAD = new TFormEvoluzioneMotoreCAD(parent);
    FormEvoluzioneMotoreCAD->show();
    return FormEvoluzioneMotoreCAD;
}

void ChiudiProgressoCAD2D() {
    delete FormEvoluzioneMotoreCAD;
    FormEvoluzioneMotoreCAD = nullptr;
}
