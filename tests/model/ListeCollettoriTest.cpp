// The branches of a standard manifold, the rings of a ring manifold and the branches of a ring,
// edited at every position of short lists and at their limits: which items the list holds
// afterwards, in which order, and which one is current.
//
// Branches are labelled by their descriptions; a new branch has none and reads "+". A ring is
// labelled by its text followed by the labels of its branches ("A12": ring A with branches 1
// and 2; "++": a new ring with its new branch). A count stored apart from its list that
// disagrees with the list shows as "#".

#include "AnelliDaEtichette.h"
#include "LavoroAperto.h"
#include "ListeCorrenti.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"

namespace {

enum class Op { Inserisci, Accoda, Elimina, Sdoppia, InserisciAnello, AccodaAnello, EliminaAnello };

std::string Nome(Op op) {
    switch (op) {
    case Op::Inserisci:
        return "insert branch";
    case Op::Accoda:
        return "append branch";
    case Op::Elimina:
        return "delete branch";
    case Op::Sdoppia:
        return "split branch";
    case Op::InserisciAnello:
        return "insert ring";
    case Op::AccodaAnello:
        return "append ring";
    case Op::EliminaAnello:
        return "delete ring";
    }
    return "?";
}

std::string Etichetta(const std::string& testo) {
    return testo.empty() ? "+" : testo;
}

using Caso = CasoLista<Op>;
constexpr Op Ins = Op::Inserisci;
constexpr Op Acc = Op::Accoda;
constexpr Op Eli = Op::Elimina;
constexpr Op Sdo = Op::Sdoppia;

class ListeCollettori : public LavoroAperto {
protected:
    // The branches of the standard manifold; the current one is DerivazioneCorrente.
    AdattatoreLista<Op> Derivazioni() {
        AdattatoreLista<Op> l;
        l.prepara = [](const std::vector<std::string>& voci, int corrente) {
            Collettore->NuovoCollettore(1, 0);
            for (std::size_t i = 1; i < voci.size(); ++i) Collettore->AggiungiDerivazione();
            for (std::size_t i = 0; i < voci.size(); ++i) {
                Collettore->Derivazioni[i].Descrizione = voci[i];
                Collettore->Derivazioni[i].Potenza = 100.0 * static_cast<double>(i + 1);
            }
            DerivazioneCorrente = static_cast<std::uint8_t>(corrente);
        };
        l.esegui = [](Op op) {
            switch (op) {
            case Op::Inserisci:
                Collettore->InserisciDerivazione();
                break;
            case Op::Accoda:
                Collettore->AggiungiDerivazione();
                break;
            case Op::Elimina:
                Collettore->EliminaDerivazione();
                break;
            case Op::Sdoppia:
                Collettore->SdoppiaDerivazione(60.0, 40.0);
                break;
            default:
                break;
            }
            PrendiAvvisi();
        };
        l.voci = [] {
            std::vector<std::string> v;
            for (const DerivazioneCollettore& d : Collettore->Derivazioni)
                v.push_back(Etichetta(d.Descrizione));
            if (Collettore->DatiCollettore.NumeroDerivazioni != Collettore->Derivazioni.size())
                v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [] { return static_cast<int>(DerivazioneCorrente); };
        l.nome = Nome;
        return l;
    }

    static void CostruisciAnelli(const std::vector<std::string>& anelli) {
        ColAnello->NuovoCollettore(1, 0);
        AnelliDaEtichette(anelli);
    }

    static std::string VociAnelli() {
        std::vector<std::string> v;
        for (std::size_t a = 0; a < ColAnello->Anelli.size(); ++a) {
            const RecAnello& anello = ColAnello->Anelli[a];
            std::string voce = Etichetta(anello.TestoAnello);
            for (const DerivazioneAnello& d : ColAnello->Derivazioni[a])
                voce += Etichetta(d.Descrizione);
            if (anello.NumeroDerivazioni != ColAnello->Derivazioni[a].size()) voce += "#";
            v.push_back(voce);
        }
        if (ColAnello->DatiColAnello.NumeroAnelli != ColAnello->Anelli.size()) v.push_back("#");
        // The lists past the last ring stay empty: a ring added later starts from one.
        for (std::size_t a = ColAnello->Anelli.size(); a < TC_ColAnello::MassimoAnelli; ++a)
            if (!ColAnello->Derivazioni[a].empty()) v.push_back("#" + std::to_string(a + 1));
        return Unisci(v);
    }

    static void EseguiAnelli(Op op) {
        switch (op) {
        case Op::Inserisci:
            ColAnello->InserisciDerivazione();
            break;
        case Op::Accoda:
            ColAnello->AggiungiDerivazione();
            break;
        case Op::Elimina:
            ColAnello->EliminaDerivazione();
            break;
        case Op::Sdoppia:
            ColAnello->SdoppiaDerivazione(60.0, 40.0);
            break;
        case Op::InserisciAnello:
            ColAnello->InserisciAnello();
            break;
        case Op::AccodaAnello:
            ColAnello->AggiungiAnello();
            break;
        case Op::EliminaAnello:
            ColAnello->EliminaAnello();
            break;
        }
        PrendiAvvisi();
    }

    // The branches of ring B, between rings A and C that must not change; the current branch
    // is DerivazioneCorrente, and ring B stays current.
    AdattatoreLista<Op> DerivazioniAnello() {
        AdattatoreLista<Op> l;
        l.prepara = [](const std::vector<std::string>& voci, int corrente) {
            std::string rami;
            for (const std::string& v : voci) rami += v;
            CostruisciAnelli({"Axy", "B" + rami, "Cz"});
            AnelloCorrente = 2;
            DerivazioneCorrente = static_cast<std::uint8_t>(corrente);
        };
        l.esegui = EseguiAnelli;
        l.voci = [] {
            const std::string tutte = VociAnelli();
            const std::vector<std::string> anelli = Etichette(tutte);
            if (anelli.size() != 3 || anelli[0] != "Axy" || anelli[2] != "Cz" ||
                AnelloCorrente != 2)
                return "other rings changed: " + tutte;
            std::vector<std::string> v;
            for (char c : anelli[1].substr(1)) v.push_back(std::string(1, c));
            return Unisci(v);
        };
        l.corrente = [] { return static_cast<int>(DerivazioneCorrente); };
        l.nome = Nome;
        return l;
    }

    // The rings with their branches; the current one is AnelloCorrente.
    AdattatoreLista<Op> Anelli() {
        AdattatoreLista<Op> l;
        l.prepara = [](const std::vector<std::string>& voci, int corrente) {
            CostruisciAnelli(voci);
            AnelloCorrente = static_cast<std::uint8_t>(corrente);
            DerivazioneCorrente = 1;
        };
        l.esegui = EseguiAnelli;
        l.voci = VociAnelli;
        l.corrente = [] { return static_cast<int>(AnelloCorrente); };
        l.nome = Nome;
        return l;
    }
};

} // namespace

TEST_F(ListeCollettori, BranchesOfAStandardManifold) {
    const std::string dieci = "A B C D E F G H I J";
    const std::string undici = "A B C D E F G H I J K";
    ControllaListe(Derivazioni(), Insieme(RigheInserisciAccodaCancella(Ins, Acc, Eli),
                                          {
                                              // At the limit of eleven branches.
                                              {dieci, 10, Ins, "A B C D E F G H I + J", 10},
                                              {undici, 6, Ins, undici, 6},
                                              {dieci, 1, Acc, dieci + " +", 11},
                                              {undici, 3, Acc, undici, 3},
                                              {undici, 6, Eli, "A B C D E G H I J K", 6},
                                              {undici, 11, Eli, dieci, 10},
                                              // A split puts the copy at the current place.
                                              {"A", 1, Sdo, "A A", 1},
                                              {"A B C", 1, Sdo, "A A B C", 1},
                                              {"A B C", 2, Sdo, "A B B C", 2},
                                              {"A B C", 3, Sdo, "A B C C", 3},
                                              {undici, 4, Sdo, undici, 4},
                                          }));
}

TEST_F(ListeCollettori, ASplitInTheMiddleGivesTheSecondPartToTheCopyBehind) {
    ControllaListe(Derivazioni(), std::vector<Caso>{{"A B C", 2, Sdo, "A B B C", 2}});
    EXPECT_EQ(Collettore->Derivazioni[0].Potenza, 100.0);
    EXPECT_EQ(Collettore->Derivazioni[1].Potenza, 40.0);
    EXPECT_EQ(Collettore->Derivazioni[2].Potenza, 60.0);
    EXPECT_EQ(Collettore->Derivazioni[3].Potenza, 300.0);
}

TEST_F(ListeCollettori, BranchesOfTheCurrentRing) {
    const std::string sei = "A B C D E F";
    const std::string sette = "A B C D E F G";
    ControllaListe(DerivazioniAnello(), Insieme(RigheInserisciAccodaCancella(Ins, Acc, Eli),
                                                {
                                                    // At the limit of seven branches.
                                                    {sei, 6, Ins, "A B C D E + F", 6},
                                                    {sette, 4, Ins, sette, 4},
                                                    {sei, 1, Acc, sei + " +", 7},
                                                    {sette, 3, Acc, sette, 3},
                                                    {sette, 7, Eli, sei, 6},
                                                    {"A", 1, Sdo, "A A", 1},
                                                    {"A B C", 1, Sdo, "A A B C", 1},
                                                    {"A B C", 2, Sdo, "A B B C", 2},
                                                    {"A B C", 3, Sdo, "A B C C", 3},
                                                    {sette, 5, Sdo, sette, 5},
                                                }));
}

TEST_F(ListeCollettori, RingsWithTheirBranches) {
    constexpr Op InsA = Op::InserisciAnello;
    constexpr Op AccA = Op::AccodaAnello;
    constexpr Op EliA = Op::EliminaAnello;
    const std::string otto = "A1 B12 C1 D1 E1 F1 G1 H123";
    const std::string nove = otto + " I1";
    ControllaListe(Anelli(), std::vector<Caso>{
                                 // A new ring, with one new branch, takes the current place.
                                 {"A1", 1, InsA, "++ A1", 1},
                                 {"A1 B12", 1, InsA, "++ A1 B12", 1},
                                 {"A1 B12", 2, InsA, "A1 ++ B12", 2},
                                 {"A1 B12 C123", 1, InsA, "++ A1 B12 C123", 1},
                                 {"A1 B12 C123", 2, InsA, "A1 ++ B12 C123", 2},
                                 {"A1 B12 C123", 3, InsA, "A1 B12 ++ C123", 3},
                                 {otto, 8, InsA, "A1 B12 C1 D1 E1 F1 G1 ++ H123", 8},
                                 {nove, 2, InsA, nove, 2},
                                 {"A1", 1, AccA, "A1 ++", 2},
                                 {"A1 B12 C123", 2, AccA, "A1 B12 C123 ++", 4},
                                 {otto, 1, AccA, otto + " ++", 9},
                                 {nove, 5, AccA, nove, 5},
                                 // A deleted ring takes its branches along.
                                 {"A1", 1, EliA, "A1", 1},
                                 {"A1 B12", 1, EliA, "B12", 1},
                                 {"A1 B12", 2, EliA, "A1", 1},
                                 {"A1 B12 C123", 1, EliA, "B12 C123", 1},
                                 {"A1 B12 C123", 2, EliA, "A1 C123", 2},
                                 {"A1 B12 C123", 3, EliA, "A1 B12", 2},
                                 {nove, 8, EliA, "A1 B12 C1 D1 E1 F1 G1 I1", 8},
                                 {nove, 9, EliA, otto, 8},
                             });
}

TEST_F(ListeCollettori, ANewRingMakesItsOwnBranchCurrent) {
    for (Op op : {Op::InserisciAnello, Op::AccodaAnello}) {
        SCOPED_TRACE(Nome(op));
        CostruisciAnelli({"A12", "B123"});
        AnelloCorrente = 2;
        DerivazioneCorrente = 3;
        EseguiAnelli(op);
        EXPECT_EQ(DerivazioneCorrente, 1);
    }
}
