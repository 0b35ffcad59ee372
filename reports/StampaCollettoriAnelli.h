#pragma once
// The ring-manifold report: for every ring manifold of the current plant, or for the one
// selected in the working window's schematic, one page with the head, the ring-manifold
// diagram (on RTF output a table of the rings in its place), a table of every ring's branches
// with a framed box holding the ring's detail drawing and, on request, the materials list.
// Head, page geometry, box style and materials list are those of the standard report.
//
// The working window's ring manifold, current ring and branch are as they were after a run.
// The manifold drawings of the plan are never printed for ring manifolds.

#include "reports/StampaCollettori.h"

struct ScrittoriStampa;

class StampaCollettoriAnelli : public StampaCollettori {
public:
    // The report body of the print menu, with the arguments of StampaCollettori::Stampa.
    static void Stampa(platform::Report& r, bool more, bool soloCorrente, bool materiali);
    static void Registra(ScrittoriStampa& scrittori);

    // The pages of count ring-manifold blocks of the work file, one a page.
    StampaCollettoriAnelli(platform::Report& r, bool materiali);
    void StampaPagine(LettoreCollettori& file, int count);

private:
    void StampaCollettore(const BloccoCollettore& b);
    void StampaTabellaAnelli(const BloccoCollettore& b);
    void StampaAnello(const BloccoCollettore& b, std::size_t indice);
    // A new page and the start of its body.
    void NuovaPagina();
};
