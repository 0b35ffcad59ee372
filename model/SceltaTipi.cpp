/*
 * Turns the codes and letters of valves, collectors, supply direction and equipment into list
 * positions and back, and picks the texts and figure names that go with them. Nothing is kept
 * between calls: a position has meaning only together with the flags and type letter that chose
 * its list, so the same ones must be passed when the position is turned back. The valve functions
 * share one set of tables, while the collector functions compute the letter from the row number.
 */
#include "model/SceltaTipi.h"

#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <array>

namespace {

struct VoceValvola {
    std::uint8_t Codice;
    std::int32_t Testo;
    const char* Figura1;
    const char* Figura2;
};

// Row order is the contract here: positions handed out by one function index the same table in
// another, so reordering rows changes what a held position means. The tables are static, so the
// returned reference stays valid after the call.
const std::vector<VoceValvola>& ListaValvole(bool anelli, char tipo) {
    static const std::vector<VoceValvola> anello{
        {7, 1206, "v1mono", ""}, {8, 1207, "v2mono", ""}, {9, 1208, "v3mono", "148"}};
    static const std::vector<VoceValvola> ef{{1, 1200, "v1", "d1"},
                                             {2, 1201, "v2", "d2"},
                                             {5, 1204, "v4", "v6"},
                                             {50, 1214, "v4", "v6"},
                                             {6, 1205, "", "v6"}};
    static const std::vector<VoceValvola> altri{{1, 1200, "v1", "d1"},
                                                {2, 1201, "v2", "d2"},
                                                {3, 1202, "v3", "d2"},
                                                {4, 1203, "v4", "d2"},
                                                {40, 1213, "v4", "d2"}};
    if (anelli) return anello;
    return tipo == 'E' || tipo == 'F' ? ef : altri;
}

// Row 0 is 'C' with anelli and 'A' without. The position is not range checked, so -1 without
// anelli gives '@'.
char TipoRiga(bool anelli, int posizione) {
    return static_cast<char>((anelli ? 'C' : 'A') + posizione);
}

// Must agree with TipoRiga: C to G is 5 rows, A to G is 7, so the last row is 'G' either way.
int RigheTipi(bool anelli) {
    return anelli ? 5 : 7;
}

} // namespace

std::vector<std::string> VociTipoValvola(bool anelli, char tipo) {
    std::vector<std::string> voci;
    for (const VoceValvola& v : ListaValvole(anelli, tipo))
        voci.push_back(FormattaNumero(anelli ? "#" : "##", v.Codice) + ". " +
                       DescrizioneCodice(v.Testo));
    return voci;
}

int PosizioneTipoValvola(bool anelli, char tipo, std::uint8_t codice) {
    const auto& lista = ListaValvole(anelli, tipo);
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].Codice == codice) return static_cast<int>(i);
    // The code may belong to another list: 3 is found for type 'A' but not for 'E'.
    return -1;
}

std::uint8_t CodiceTipoValvola(bool anelli, char tipo, int posizione) {
    const auto& lista = ListaValvole(anelli, tipo);
    // No table holds code 0, so 0 can only mean that no row was chosen.
    if (posizione < 0 || posizione >= static_cast<int>(lista.size())) return 0;
    return lista[static_cast<std::size_t>(posizione)].Codice;
}

std::pair<std::string, std::string> FigureTipoValvola(bool anelli, char tipo, int posizione) {
    const auto& lista = ListaValvole(anelli, tipo);
    if (posizione < 0 || posizione >= static_cast<int>(lista.size())) return {};
    const VoceValvola& v = lista[static_cast<std::size_t>(posizione)];
    return {v.Figura1, v.Figura2};
}

std::vector<std::string> VociTipoCollettore(bool anelli, bool nodo) {
    std::vector<std::string> voci;
    for (int i = 0; i < RigheTipi(anelli); ++i) {
        const char tipo = TipoRiga(anelli, i);
        // The text number follows the letter, so 'C' gives 1102; only 'G' with both flags set
        // leaves the sequence.
        std::int32_t testo = 1100 + (tipo - 'A');
        if (tipo == 'G' && anelli && nodo) testo = 1109;
        std::string voce = std::string(1, tipo) + ". " + DescrizioneCodice(testo);
        if (!anelli && tipo == 'A') voce += "   ; H. ...(OTTONE)";
        if (!anelli && tipo == 'B') voce += "   ; I. ...(OTTONE)";
        voci.push_back(voce);
    }
    return voci;
}

int PosizioneTipoCollettore(bool anelli, char tipo) {
    if (tipo == 'H') tipo = 'A';
    if (tipo == 'I') tipo = 'B';
    const int p = tipo - (anelli ? 'C' : 'A');
    return p >= 0 && p < RigheTipi(anelli) ? p : -1;
}

char TipoCollettoreDaPosizione(bool anelli, int posizione, bool ottone) {
    const char tipo = TipoRiga(anelli, posizione);
    if (ottone && !anelli && tipo == 'A') return 'H';
    if (ottone && !anelli && tipo == 'B') return 'I';
    return tipo;
}

bool SceltaOttone(bool anelli, int posizione) {
    return !anelli && (posizione == 0 || posizione == 1);
}

GruppoVerso GruppoVersoAlimentazione(bool anelli, bool nodo, int posizione) {
    const char tipo = TipoRiga(anelli, posizione);
    switch (tipo) {
    case 'A':
    case 'B':
        return GruppoVerso::DueScelte;
    case 'C':
    case 'D':
        if (nodo) return GruppoVerso::Forzato;
        return anelli ? GruppoVerso::DueScelte : GruppoVerso::TreScelte;
    case 'E':
    case 'F':
        return GruppoVerso::Forzato;
    default:
        // Within the list only 'G' gets here.
        return anelli && !nodo ? GruppoVerso::TreScelte : GruppoVerso::Nascosto;
    }
}

int VersoDopoCambio(bool anelli, bool nodo, int posizione, int verso) {
    switch (GruppoVersoAlimentazione(anelli, nodo, posizione)) {
    case GruppoVerso::Forzato:
        return 2;
    case GruppoVerso::TreScelte:
        return verso;
    default:
        // Direction 2 is not kept outside the three-way and forced groups: rows 0 and 1 fall back
        // to 0, later ones to 1. Row 6 without anelli, for example, turns 2 into 1.
        if (verso == 2) return posizione == 0 || posizione == 1 ? 0 : 1;
        return verso;
    }
}

char LetteraVerso(int verso) {
    return verso == 0 ? 'A' : verso == 1 ? 'B' : 'O';
}

int SceltaVerso(char lettera) {
    // Any letter other than A and B reads as 2, just as LetteraVerso writes 'O' for any number but
    // 0 and 1.
    return lettera == 'A' ? 0 : lettera == 'B' ? 1 : 2;
}

std::vector<std::string> VociEquipaggio(bool bilanciamento) {
    std::vector<std::string> voci{"BILANCIAMENTO / INTERCETTAZIONE / ZONA",
                                  "BILANCIAMENTO / INTERCETTAZIONE"};
    // The short list is the start of the long one, so choices 0 and 1 mean the same in both.
    if (!bilanciamento) {
        voci.push_back("INTERCETTAZIONE (2) / ZONA");
        voci.push_back("INTERCETTAZIONE (2)");
    }
    return voci;
}

int SceltaEquipaggio(std::uint8_t codice, bool bilanciamento) {
    // The tens digit picks the pair of choices and a units digit of 1 the zone entry: 71 gives 2,
    // 90 gives 1. 61 and 81 also give 2, which CodiceEquipaggio turns into 71, so a round trip can
    // change the code.
    const int prima = (codice / 10) % 10;
    const bool zona = codice % 10 == 1;
    int scelta = 0;
    if (prima == 6 || prima == 7 || prima == 8)
        scelta = zona ? 2 : 3;
    else if (prima == 9)
        scelta = zona ? 0 : 1;
    // A choice past the list takes its last entry.
    const int ultima = bilanciamento ? 1 : 3;
    return scelta > ultima ? ultima : scelta;
}

std::uint8_t CodiceEquipaggio(int scelta) {
    // Indexed by the entry order of VociEquipaggio.
    static constexpr std::array<std::uint8_t, 4> codici{91, 90, 71, 70};
    if (scelta < 0 || scelta >= 4) return 0;
    return codici[static_cast<std::size_t>(scelta)];
}

std::string FiguraTipoCollettore(bool anelli, bool nodo, int posizione, int verso, int equipaggio) {
    if (posizione < 0 || posizione >= RigheTipi(anelli)) return {};
    const char tipo = TipoRiga(anelli, posizione);
    if (tipo == 'G') return anelli ? "col8" : "col7";
    if (!nodo) {
        if (tipo == 'A' || tipo == 'B') return "col1";
        if (tipo == 'C' || tipo == 'D') return "col3";
        return "col5";
    }
    const int e = equipaggio < 0 || equipaggio > 3 ? 0 : equipaggio;
    static constexpr std::array<char, 4> ab{'1', '2', '3', '4'};
    // Choices 0 and 3 trade places against the table above: choice 0 gives "equip_a1" for type A
    // with direction 0, but "equip_c4" for type C.
    static constexpr std::array<char, 4> cef{'4', '2', '3', '1'};
    const auto i = static_cast<std::size_t>(e);
    if (tipo == 'A' || tipo == 'B') return std::string(verso == 0 ? "equip_a" : "equip_b") + ab[i];
    if (tipo == 'C' || tipo == 'D') return std::string("equip_c") + cef[i];
    return std::string(tipo == 'E' ? "equip_e" : "equip_f") + cef[i];
}
