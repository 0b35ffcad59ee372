#pragma once
// The progress window of a generation or measurement run of the plan drawings: three meters,
// elements of the current node, nodes of the current plant, plants.

#include "plan/ProgressoCAD2D.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;

class TFormEvoluzioneMotoreCAD : public QDialog, public ProgressoCAD2D {
    Q_OBJECT
public:
    explicit TFormEvoluzioneMotoreCAD(QWidget* parent = nullptr);

    void Inizia(int impianti) override;
    void AvanzaImpianto(int passo, int nodi, const std::string& testo) override;
    void AvanzaNodo(int passo, int elementi, const std::string& testo) override;
    void AvanzaElemento(int passo, const std::string& testo) override;
    void Chiudi() override;

    QLabel* lblTesto;
    QProgressBar* GaugeElementi;
    QProgressBar* GaugeNodi;
    QProgressBar* GaugeImpianti;

    std::uint16_t NumeroElementi = 0;
    std::uint16_t ElementiFatti = 0;
    std::uint16_t NumeroNodi = 0;
    std::uint16_t NodiFatti = 0;
    std::uint16_t NumeroImpianti = 0;
    std::uint16_t ImpiantiFatti = 0;

private:
    void Ridisegna();
};

// The open progress window, null when none is open.
extern TFormEvoluzioneMotoreCAD* FormEvoluzioneMotoreCAD;

// Creates and shows the progress window; the caller passes it to the engines.
TFormEvoluzioneMotoreCAD* ApriProgressoCAD2D(QWidget* parent = nullptr);
// Frees the progress window.
void ChiudiProgressoCAD2D();
