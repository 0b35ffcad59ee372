#pragma once
// "Lettura DXF": a small window, not modal, with the share of a DXF file read so far. One
// instance at a time is open, reachable through FormEvoluzioneDXF while it is.

#include "drawing/DxfLettura.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;

class TFormEvoluzioneDXF : public QWidget {
    Q_OBJECT
public:
    explicit TFormEvoluzioneDXF(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* OvcMeter1;
    QProgressBar* OvcMeter2;
    QLabel* lbScansione;
    QLabel* lbConversione;
    QLabel* lbRiga;
    QLabel* lbAtomo;
    QLabel* lbTot;

    std::uint64_t Totale = 0;
    std::uint64_t Letti = 0;
    int Percentuale = 0; // the last percentage worked out
};

// The open progress window, nullptr when none is.
extern TFormEvoluzioneDXF* FormEvoluzioneDXF;

// The size of the file in bytes; platform::IoError when it cannot be opened.
std::uint64_t DimensioneFileDXF(const std::string& nomeFile);
// Opens the progress window (closing one still open) for a file of the given size.
void ApriProgressoDXF(std::uint64_t totale, QWidget* parent = nullptr);
// Adds bytes read; the meter is set and repainted whenever its percentage changes.
void AvanzaProgressoDXF(std::uint64_t byte);
// Frees the progress window.
void ChiudiProgressoDXF();
// A progress hook for LeggiFileDXF that feeds the open window.
ProgressoLetturaDXF ProgressoFinestraDXF();
