#pragma once
// The printer of vector drawings: prints the drawing held in its model onto a report page,
// fitted into a rectangle with one scale for both axes and centred, layer by layer, molecule by
// molecule, entity by entity. The job's plan print options decide colours and widths by
// molecule role, which legend parts print, and how the supply and return pipes of a double line
// are drawn (their colours, a dashed return, straight or rounded corners).
//
// The plan-sheet print and the manifold-drawing print load the model and set the colours and
// options, then call Stampa once per page.

#include "drawing/FinestraAttesa.h"
#include "drawing/Geometria.h"
#include "drawing/Vettoriale.h"
#include "model/Edificio.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class Report;
}

// A point of a dashed line: where it lands on the page (filled when drawn), where it is, and
// whether a dash starts there (a move) or the dash runs on to it (a line).
struct PuntoTratteggio {
    std::int32_t XSchermo = 0;
    std::int32_t YSchermo = 0;
    double X = 0;
    double Y = 0;
    bool InizioTratto = false;
};

// Euclidean distance of two points.
double DistanzaPunti(const PuntoReale& a, const PuntoReale& b);
// The dash length when the pen is down, else the gap length.
int LunghezzaTratto(bool pennaGiu, int tratto, int vuoto);
// Cuts the path through the points into dashes of `tratto` and gaps of `vuoto` (the same units
// as the points); the output is cleared first. A dash or gap not above 0 gives the path whole,
// as one solid line. Fewer than two points give no output.
void SpezzaTratteggio(std::span<const PuntoReale> punti, int tratto, int vuoto,
                      std::vector<PuntoTratteggio>& uscita);

class TLptVettoriale {
public:
    // Makes the wait window of each new printer; without one the printer counts silently.
    using FabbricaFinestraAttesa = std::function<std::unique_ptr<FinestraAttesa>()>;
    static void ImpostaFabbricaFinestraAttesa(FabbricaFinestraAttesa fabbrica);

    // A new model with its wait window, no archive, not loaded, the default pipe colours,
    // the report's standard pen (black, solid, 2, copy) and brush (white, solid).
    explicit TLptVettoriale(platform::Report& report);
    ~TLptVettoriale();
    TLptVettoriale(const TLptVettoriale&) = delete;
    TLptVettoriale& operator=(const TLptVettoriale&) = delete;

    // Opens the archive in the model when the name differs from the stored one; a failure to
    // open clears the loaded flag.
    void ImpostaNomeFile(const std::string& nome);
    // Loads drawing n of the open archive; loaded tells whether that worked.
    void CaricaDisegno(int n);
    void ImpostaCaricato(bool caricato) { caricato_ = caricato; }
    bool Caricato() const { return caricato_; }

    // Prints the model's layers 0..ultimoLivello into (x1, y1)-(x2, y2), report units. With
    // senzaLegende no legend molecule prints (circles excepted); rotazioneTesti (degrees, 0
    // none) turns every text and stays set on the report afterwards; with estensioniSalvate
    // the box fitted is layer 1's, else the whole drawing's. A drawing without extents, or
    // whose box is a point, prints nothing.
    void Stampa(platform::Report& report, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2,
                std::uint16_t y2, std::int16_t ultimoLivello, bool senzaLegende,
                double rotazioneTesti, bool estensioniSalvate);

    TC_VETTORIALE& Modello() { return *modello_; }
    FinestraAttesa& Attesa() { return *modello_->FinestraStampa; }

    // Written by the caller before printing.
    DatiStampa2D Opzioni;
    platform::Color ColoreAndata = platform::clRed;
    platform::Color ColoreRitorno = platform::clBlue;

private:
    struct Contesto;
    void StampaEntita(Contesto& c, TMolecolaRec& m, TEntitaRec& e, int livello);
    void StampaTesto(Contesto& c, const TMolecolaRec& m, TEntitaRec& e);
    void StampaLineaDoppia(Contesto& c, const TMolecolaRec& m, const TEntitaRec& e, int livello);
    void TrattiSuPagina(platform::Report& r, const std::vector<PuntoTratteggio>& tratti,
                        const std::function<platform::Point(const PuntoTratteggio&)>& dove);

    platform::Pen pennaStandard_;
    platform::Brush pennelloStandard_;
    platform::Font fontSalvato_;
    std::string nomeArchivio_;
    bool caricato_ = false;
    std::unique_ptr<TC_VETTORIALE> modello_;
    std::vector<platform::Point> punti_;
    std::vector<PuntoReale> reali_;
    std::vector<PuntoTratteggio> tratti_;
};
