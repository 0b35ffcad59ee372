#pragma once
// The outline of the maker's catalogue as the catalogue window shows it, its chapters, and
// the two text listings the window writes: the outline ("indice.txt") and the links of the
// material numbers to their articles ("SOCI.TXT").

#include "materials/RecordCatalogo.h"

#include <array>
#include <string>
#include <vector>

class TC_MATTORB;

// One node of the outline: its parent (-1 for a root) and its depth (0 for a root).
struct NodoOutlineCatalogo {
    int Padre = -1;
    int Profondita = 0;
};

// The outline of the OTL records, one node per record in file order. The first record is a
// root; every later record hangs under the latest record of a lower level: a record one
// level deeper than the previous one becomes its child, one of the same level its sibling,
// one of a lower level a sibling of the latest record of its level. A record whose level
// skips down, or that has no record of a lower level before it (a first record above level
// 0, a level beyond 6), hangs under the latest record of the nearest lower level there is,
// or becomes a root when there is none.
std::vector<NodoOutlineCatalogo> CostruisciOutlineCatalogo(const std::vector<RecOtl>& otl);

// "indice.txt": one line per node (CR LF), its text indented by one tab per depth, in
// Windows-1252.
std::string TestoIndiceCatalogo(const std::vector<RecOtl>& otl,
                                const std::vector<NodoOutlineCatalogo>& nodi);

// "SOCI.TXT": for each association record n (from 1) whose outline and size numbers are
// both non-zero, four lines: n by "####  " followed by the two record numbers by "####",
// joined by "." with the blanks removed, three blanks and the article's code; the article's
// description; "-----"; an empty line. In Windows-1252, lines ended by CR LF.
std::string TestoAgganciCatalogo(TC_MATTORB& catalogo);

// The chapter shortcuts: menu text and outline node.
struct CapitoloCatalogo {
    const char* Voce;
    int Nodo;
};
inline constexpr std::array<CapitoloCatalogo, 12> CapitoliCatalogo{{
    {"&1. Valvole per corpi scaldanti", 1},
    {"&2. Sfogo aria", 70},
    {"&3. Componenti di centrale", 95},
    {"&4. Regolazione e controlli", 162},
    {"&5. Componenti per impianti sanitari", 190},
    {"&6. Regolazione di zona e distribuzione talvo", 263},
    {"&7. Tubi polietilene reticolato", 335},
    {"&8. Raccorderia", 344},
    {"&9. Bilanciamento, misura e strumentazione", 371},
    {"&A. Disconnettori", 432},
    {"&B. Componenti linea gas e sicurezza", 448},
    {"&C. Dispositivi impianti a gasolio", 486},
}};
