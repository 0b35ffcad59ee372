#pragma once
// The listings of the maker's catalogue and of the archives of heat emitters and of other
// materials, on the pages of a print run of the print menu (DlgStampa), whose fonts, pens,
// box lines, shade and row banding they take.

#include "model/CorpoCSArchivi.h"

#include <vector>

namespace platform {
class Report;
}
class TformDlgStampa;
struct ScrittoriStampa;

class StampaListini {
public:
    // Fills the listing entries of the print menu's bodies.
    static void Registra(ScrittoriStampa& scrittori);

    // The whole catalogue: each outline node with its own description (nodes that share the
    // previous node's description print nothing) and its size table.
    static void Catalogo(platform::Report& r);
    // The boxed title line of every page of the catalogue listing.
    static void IntestazioneCatalogo(platform::Report& r);
    // The three emitter archives, then the six archives of other materials.
    static void ArchivioCorpi(platform::Report& r);
    static void ArchivioAltriMateriali(platform::Report& r);
    // Archives one after the other, each from a new page (the first from the cursor), the
    // title and column titles at the head of every page of an archive.
    static void Archivi(platform::Report& r, const std::vector<ElencoArchivio>& archivi);

    // Width of the value columns of the archive listings.
    static constexpr double LarghezzaValore = 300;
    // Widths of the catalogue's size table.
    static constexpr double ColonneCatalogo[6] = {100, 400, 400, 300, 300, 300};

    // Moves to the first line of the page body, below the page-head band. The line is placed
    // for the current font: the font of that first line is set before, or a taller one would
    // rise into the band.
    static void InizioCorpo(platform::Report& r, const TformDlgStampa& dlg);
};
