/*
 * Turns the flat list of outline records into parent and depth links and writes two Windows-1252
 * listings. CostruisciOutlineCatalogo gives one node per record at the same index, and
 * TestoIndiceCatalogo relies on that pairing to indent each text. TestoAgganciCatalogo works apart
 * from the nodes, reading associations and articles through the catalogue object.
 */
#include "materials/OutlineCatalogo.h"

#include "materials/MatTorb.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"

#include <utility>

// Works as a stack: for levels 0, 1, 2, 1 the last record pops the entries of level 2 and 1 and
// hangs under record 0, at depth 1. Depth counts ancestors, not levels, so levels 0, 2 give depth
// 1.
std::vector<NodoOutlineCatalogo> CostruisciOutlineCatalogo(const std::vector<RecOtl>& otl) {
    std::vector<NodoOutlineCatalogo> nodi(otl.size());
    // The chain from a root to the latest record: (level, index), levels rising. The latest
    // record of a level deeper than the newest one is no longer a possible parent.
    std::vector<std::pair<int, int>> catena;
    for (std::size_t i = 0; i < otl.size(); ++i) {
        const int livello = otl[i].Livello;
        if (i == 0) {
            catena.push_back({livello, 0});
            continue;
        }
        while (!catena.empty() && catena.back().first >= livello) catena.pop_back();
        // The parent has a lower index, so its depth is already final. With an empty chain the
        // defaults make the node a root.
        if (!catena.empty()) {
            nodi[i].Padre = catena.back().second;
            nodi[i].Profondita = nodi[static_cast<std::size_t>(nodi[i].Padre)].Profondita + 1;
        }
        catena.push_back({livello, static_cast<int>(i)});
    }
    return nodi;
}

std::string TestoIndiceCatalogo(const std::vector<RecOtl>& otl,
                                const std::vector<NodoOutlineCatalogo>& nodi) {
    std::string testo;
    for (std::size_t i = 0; i < otl.size() && i < nodi.size(); ++i)
        testo += std::string(static_cast<std::size_t>(nodi[i].Profondita), '\t') +
                 platform::Utf8To1252(otl[i].Testo) + "\r\n";
    return testo;
}

std::string TestoAgganciCatalogo(TC_MATTORB& catalogo) {
    const std::vector<RecAssocia> associa = catalogo.LeggiAssociazioni();
    std::string testo;
    for (std::size_t i = 0; i < associa.size(); ++i) {
        const RecAssocia& a = associa[i];
        // Skipped records still count: n is the position in the file, so gaps in the listing are
        // normal.
        if (a.Otl == 0 || a.Taglia == 0) continue;
        const auto n = static_cast<std::uint16_t>(i + 1);
        std::string descrizione, codice;
        double prezzo = 0, tempo = 0;
        catalogo.LeggiArticolo(n, descrizione, TC_MATTORB::LunghezzaMassimaDescrizione, codice,
                               prezzo, tempo);
        const std::string record = StrTogliCaratteri(
            FormattaNumero("####", a.Otl) + "." + FormattaNumero("####", a.Taglia), " ");
        testo +=
            platform::Utf8To1252(FormattaNumero("####  ", n) + record + "   " + codice) + "\r\n";
        testo += platform::Utf8To1252(descrizione) + "\r\n";
        testo += "-----\r\n\r\n";
    }
    return testo;
}
