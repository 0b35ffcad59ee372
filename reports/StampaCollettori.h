#pragma once
// The standard-manifold report: for every manifold of the current plant, or for the one
// selected in the working window's schematic, a framed head with the plant, node, valve,
// node pipe and manifold data, the manifold diagram, the table of its branches and, on
// request, the list of its materials. Without the list two manifolds share a page, with it
// each has its own. RTF output gets no diagram.
//
// The manifolds are first written to the work file (FileCollettori), then printed from it.
// The working window's manifold, current branch and ring are as they were after a run.

#include "materials/CreaDistinta.h"
#include "model/Globali.h"
#include "reports/DisegnoCT.h"
#include "reports/LettoreCollettori.h"

#include <memory>

namespace platform {
class Report;
}
struct ScrittoriStampa;

class StampaCollettori {
public:
    // The report body of the print menu: more starts a new page at the end; soloCorrente
    // prints the manifold of the working window, when a manifold is selected in its
    // schematic; materiali adds the materials list.
    static void Stampa(platform::Report& r, bool more, bool soloCorrente, bool materiali);
    // Puts the report body into the print menu's writers.
    static void Registra(ScrittoriStampa& scrittori);

    // The pages of count blocks of the work file.
    StampaCollettori(platform::Report& r, bool materiali);
    virtual ~StampaCollettori() = default;
    void StampaPagine(LettoreCollettori& file, int count);

    // Geometry of the pages, set by StampaPagine (public for the tests).
    double L = 0, R = 0, W = 0, Y0 = 0;

protected:
    // The bill builder of a run, named by GeneratoreDistinta while it lives.
    class Generatore;

    // Geometry, diagram object, line height and box style; to the first line.
    void InizioPagine();
    void InizioCorpoPagina();
    void StampaCollettore(const BloccoCollettore& b, int meta);
    // The five head rows; unito moves row 2 up so that the two shaded rows meet.
    void StampaTestata(const BloccoCollettore& b, bool unito);
    void StampaElencoMateriali(const BloccoCollettore& b);
    // The list from its page-fit test on.
    void ElencoMateriali(const BloccoCollettore& b);
    void TitoliElenco();
    void Font(int slot);
    void Righe(int n);
    // x with d decimals right-aligned in w characters.
    static std::string Campo(double x, int w, int d);

    platform::Report& r_;
    bool materiali_;
    bool bozza_ = false;
    int retino_ = 0;
    double dec_ = 2;
    std::unique_ptr<TC_DISEGNO_CT> disegno_;
};

class StampaCollettori::Generatore {
public:
    Generatore() { GeneratoreDistinta = &generatore_; }
    ~Generatore() { GeneratoreDistinta = nullptr; }
    Generatore(const Generatore&) = delete;
    Generatore& operator=(const Generatore&) = delete;

private:
    TC_CREADST generatore_;
};
