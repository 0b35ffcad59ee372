// The layer table of a drawing whose highest layer is 3, one layer shown alone at each place of
// the table and all shown again: which layers are visible afterwards.
//
// The list is the visible layers by name, from the blocks' layer up to layer 4, which lies
// above the highest and is never touched; a layer whose colour lost its value shows "#". The
// current item is whether isolation mode is on (1) or off (0).

#include "drawing/Vettoriale.h"

#include "ListeCorrenti.h"

#include <cstdlib>

namespace {

struct Op {
    enum { Solo, Seleziona, Tutti, Isola } tipo;
    int livello = 0;
};

// Layer colours: layer l has 10 + l, so a colour that lost its value shows.
constexpr int Colore(int l) {
    return 10 + l;
}

AdattatoreLista<Op> Livelli(TC_VETTORIALE& v) {
    AdattatoreLista<Op> a;
    a.prepara = [&v](const std::vector<std::string>& voci, int corrente) {
        v.LivelloMassimo = 3;
        v.ModoIsolamento = static_cast<std::uint8_t>(corrente);
        v.MostraLivelloZero = 1;
        for (int l = TC_VETTORIALE::kLivelloBlocchi; l <= 4; ++l) {
            const std::string& nome = v.TabellaLivelli[l].Nome;
            const bool visibile = std::find(voci.begin(), voci.end(), nome) != voci.end();
            v.TabellaLivelli[l].Colore = visibile ? Colore(l) : -Colore(l);
        }
    };
    a.esegui = [&v](const Op& op) {
        switch (op.tipo) {
        case Op::Solo:
            v.MostraSoloLivello(op.livello);
            break;
        case Op::Seleziona:
            v.MostraLivelloZero = static_cast<std::uint8_t>(op.livello == 2 ? 0 : 1);
            v.SelezionaLivello(op.livello);
            break;
        case Op::Tutti:
            v.MostraLivelloZero = static_cast<std::uint8_t>(op.livello);
            v.MostraTuttiLivelli();
            break;
        case Op::Isola:
            v.AttivaIsolamento();
            break;
        }
    };
    a.voci = [&v] {
        std::vector<std::string> out;
        for (int l = TC_VETTORIALE::kLivelloBlocchi; l <= 4; ++l) {
            const TLivelloRec& r = v.TabellaLivelli[l];
            if (std::abs(r.Colore) != Colore(l)) out.push_back("#" + r.Nome);
            if (r.Colore >= 0) out.push_back(r.Nome);
        }
        return Unisci(out);
    };
    a.corrente = [&v] { return static_cast<int>(v.ModoIsolamento); };
    a.nome = [](const Op& op) {
        const char* nomi[] = {"show only layer", "select layer", "show all layers", "isolate"};
        return nomi[op.tipo] + std::string(" ") + std::to_string(op.livello);
    };
    return a;
}

} // namespace

TEST(ListeLivelli, OneLayerShownAloneAtEachPlaceAndAllShownAgain) {
    TC_VETTORIALE v;
    const std::string tutti = "BLOCCHI 0 1 2 3 4";
    ControllaListe(Livelli(v), std::vector<CasoLista<Op>>{
                                   {tutti, 1, {Op::Solo, -1}, "BLOCCHI 4", 1},
                                   {tutti, 1, {Op::Solo, 0}, "0 4", 1},
                                   {tutti, 1, {Op::Solo, 1}, "1 4", 1},
                                   {tutti, 1, {Op::Solo, 2}, "2 4", 1},
                                   {tutti, 1, {Op::Solo, 3}, "3 4", 1},
                                   {"1", 1, {Op::Solo, 3}, "3", 1},
                                   // Outside isolation mode nothing changes.
                                   {tutti, 0, {Op::Solo, 2}, tutti, 0},
                                   {"1", 0, {Op::Seleziona, 2}, "1", 0},
                                   // Layer 0 follows its option.
                                   {tutti, 1, {Op::Seleziona, 1}, "0 1 4", 1},
                                   {tutti, 1, {Op::Seleziona, 2}, "2 4", 1},
                                   {"2", 1, {Op::Tutti, 1}, "BLOCCHI 0 1 2 3", 0},
                                   {"2", 1, {Op::Tutti, 0}, "BLOCCHI 1 2 3", 0},
                                   {"2", 0, {Op::Isola}, "2", 1},
                               });
}
