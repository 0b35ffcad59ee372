// The branch and ring tables of the manifold pages edited by their commands at every row of
// short lists: the rows the table shows afterwards and the row that is active.
//
// Branches are labelled by their descriptions, rings by their texts followed by their
// branches' descriptions ("A12"); a new branch or ring reads "+". A table that does not show
// its list, or a ring-branch table that does not show the current ring's branches, shows "#".
// The current item is the active row, or -1 when the current branch or ring is another, the
// description panel shows another branch's emitter, or the active column is not the one the
// command leaves: column 1 after an append, the column it was in (4) otherwise.

#include "Banco.h"

#include "AnelliDaEtichette.h"
#include "ListeCorrenti.h"
#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "platform/qt/TabellaRecord.h"

#include <QAction>

using platform::qt::TabellaRecord;

namespace {

enum class Op { Inserisci, Accoda, Cancella };

std::string Nome(Op op) {
    static const char* const nomi[] = {"insert", "append", "delete"};
    return nomi[static_cast<int>(op)];
}

constexpr int kColonna = 4;

std::string Cella(TabellaRecord* t, int riga, int colonna) {
    return t->model()->index(riga, colonna).data().toString().trimmed().toStdString();
}

std::string Etichetta(const std::string& testo) {
    return testo.empty() ? "+" : testo;
}

struct Pagine {
    Banco b;
    int colonnaAttesa = kColonna;

    explicit Pagine(bool anelli) {
        b.AvviaFinoAlLavoro();
        if (anelli) {
            Configurazioni->Dati.TipoImpianto = 1;
            b.messaggi.ExpectContaining("Vuoi conservarlo", platform::MessageAnswer::No);
            b.F().CreaProgetto(7, {}, {}, TC_Edificio::ModoSenzaNome);
            b.F().RicaricaSchema();
        }
        // The first manifold of the first node.
        Schema->AzzeraStati(5);
        Schema->Seleziona(false, Schema->Nodi.at(1).get(), 1, 0);
        b.E().MostraVideata(true);
    }
    TFormElabora& E() { return b.E(); }

    void Esegui(Op op, QAction* inserisci, QAction* accoda, QAction* cancella) {
        colonnaAttesa = op == Op::Accoda ? 1 : kColonna;
        (op == Op::Inserisci ? inserisci : op == Op::Accoda ? accoda : cancella)->trigger();
    }

    // The rings of the ring manifold from their labels, each branch with an emitter code of
    // its own.
    static void Anelli(const std::vector<std::string>& anelli) {
        AnelliDaEtichette(anelli);
        for (std::size_t a = 0; a < anelli.size(); ++a)
            for (std::size_t r = 0; r < ColAnello->Derivazioni[a].size(); ++r)
                ColAnello->Derivazioni[a][r].CodiceCorpo = "P" + std::to_string(100 * a + r + 1);
    }

    // The rows of a branch table against the branches it shows.
    static std::string Righe(TabellaRecord* t, const std::vector<std::string>& descrizioni) {
        std::vector<std::string> v;
        for (int r = 0; r < t->model()->rowCount(); ++r) v.push_back(Etichetta(Cella(t, r, 2)));
        std::vector<std::string> attese;
        for (const std::string& d : descrizioni) attese.push_back(Etichetta(d));
        if (v != attese) v.push_back("#");
        return Unisci(v);
    }

    // The description panel shows the emitter of the branch it should.
    bool Pannello(const std::string& codice) {
        return E().lbDescriCoCS->text().toStdString() == codice.substr(0, 4);
    }

    int Attiva(TabellaRecord* t, int corrente) const {
        const int r = t->RigaAttiva() + 1;
        return r == corrente && t->ColonnaAttiva() == colonnaAttesa ? r : -1;
    }

    AdattatoreLista<Op> Derivazioni() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            while (Collettore->Derivazioni.size() > 1) {
                DerivazioneCorrente = static_cast<std::uint8_t>(Collettore->Derivazioni.size());
                Collettore->EliminaDerivazione();
            }
            while (Collettore->Derivazioni.size() < voci.size()) Collettore->AggiungiDerivazione();
            for (std::size_t i = 0; i < voci.size(); ++i) {
                Collettore->Derivazioni[i].Descrizione = voci[i];
                Collettore->Derivazioni[i].CodiceCorpo = "P00" + std::to_string(i + 1);
            }
            E().MostraCollettore(1);
            E().tableInputDE->ImpostaCella(corrente - 1, kColonna);
            colonnaAttesa = kColonna;
        };
        l.esegui = [this](Op op) {
            Esegui(op, E().InserisciNuovaDerivazione1, E().AccodaNuovaDerivazione1,
                   E().CancellaDerivazione1);
            PrendiAvvisi();
        };
        l.voci = [this] {
            std::vector<std::string> d;
            for (const DerivazioneCollettore& x : Collettore->Derivazioni)
                d.push_back(x.Descrizione);
            return Righe(E().tableInputDE, d);
        };
        l.corrente = [this] {
            const int r = Attiva(E().tableInputDE, DerivazioneCorrente);
            return r > 0 && Pannello(Collettore->Derivazioni.at(r - 1).CodiceCorpo) ? r : -1;
        };
        l.nome = Nome;
        return l;
    }

    // The branches of ring B, between rings A and C.
    AdattatoreLista<Op> DerivazioniAnello() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            std::string rami;
            for (const std::string& v : voci) rami += v;
            Anelli({"Axy", "B" + rami, "Cz"});
            AnelloCorrente = 2;
            E().MostraCollettore(1);
            E().TableDerivAnelli->ImpostaCella(corrente - 1, kColonna);
            colonnaAttesa = kColonna;
        };
        l.esegui = [this](Op op) {
            Esegui(op, E().InserisciNuovaDerivazione1, E().AccodaNuovaDerivazione1,
                   E().CancellaDerivazione1);
            PrendiAvvisi();
        };
        l.voci = [this]() -> std::string {
            if (ColAnello->Anelli.size() != 3 || AnelloCorrente != 2 || E().AnelloMostrato != 2 ||
                E().tableAnelli->RigaAttiva() != 1 || Nomi(0) != "xy" || Nomi(2) != "z")
                return "other rings changed";
            std::vector<std::string> d;
            for (const DerivazioneAnello& x : ColAnello->Derivazioni[1]) d.push_back(x.Descrizione);
            return Righe(E().TableDerivAnelli, d);
        };
        l.corrente = [this] {
            const int r = Attiva(E().TableDerivAnelli, DerivazioneCorrente);
            return r > 0 && Pannello(ColAnello->Derivazioni[1].at(r - 1).CodiceCorpo) ? r : -1;
        };
        l.nome = Nome;
        return l;
    }

    static std::string Nomi(std::size_t anello) {
        std::string n;
        for (const DerivazioneAnello& d : ColAnello->Derivazioni[anello]) n += d.Descrizione;
        return n;
    }

    AdattatoreLista<Op> TabellaAnelli() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            Anelli(voci);
            AnelloCorrente = static_cast<std::uint8_t>(corrente);
            E().MostraCollettore(1);
            E().tableAnelli->ImpostaCella(corrente - 1, kColonna);
            colonnaAttesa = kColonna;
        };
        l.esegui = [this](Op op) {
            Esegui(op, E().InserisciNuovoAnello1, E().AccodaNuovoAnello1, E().CancellaAnello1);
            PrendiAvvisi();
        };
        l.voci = [this] {
            TabellaRecord* t = E().tableAnelli;
            std::vector<std::string> v;
            for (int r = 0; r < t->model()->rowCount(); ++r) {
                std::string voce = Etichetta(Cella(t, r, 1));
                for (const DerivazioneAnello& d : ColAnello->Derivazioni.at(r))
                    voce += Etichetta(d.Descrizione);
                v.push_back(voce);
            }
            if (static_cast<std::size_t>(t->model()->rowCount()) != ColAnello->Anelli.size())
                v.push_back("#");
            // The ring-branch table shows the active ring's branches.
            const int a = t->RigaAttiva();
            if (a < 0 || E().AnelloMostrato != a + 1 ||
                E().TableDerivAnelli->model()->rowCount() !=
                    static_cast<int>(ColAnello->Derivazioni.at(a).size()))
                v.push_back("#branches");
            return Unisci(v);
        };
        l.corrente = [this] {
            const int a = Attiva(E().tableAnelli, AnelloCorrente);
            const int r = E().TableDerivAnelli->RigaAttiva();
            if (a < 1 || r < 0) return -1;
            const auto& rami = ColAnello->Derivazioni.at(static_cast<std::size_t>(a - 1));
            return Pannello(rami.at(static_cast<std::size_t>(r)).CodiceCorpo) ? a : -1;
        };
        l.nome = Nome;
        return l;
    }
};

constexpr Op Ins = Op::Inserisci;
constexpr Op Acc = Op::Accoda;
constexpr Op Can = Op::Cancella;

} // namespace

TEST(ListePagine, TheBranchTableOfAStandardManifold) {
    Pagine p(false);
    ControllaListe(p.Derivazioni(), RigheInserisciAccodaCancella(Ins, Acc, Can));
}

TEST(ListePagine, TheRingBranchTableOfTheRingShown) {
    Pagine p(true);
    ControllaListe(p.DerivazioniAnello(), RigheInserisciAccodaCancella(Ins, Acc, Can));
}

TEST(ListePagine, TheRingTableAndTheBranchesItShows) {
    Pagine p(true);
    ControllaListe(p.TabellaAnelli(), std::vector<CasoLista<Op>>{
                                          {"A1", 1, Ins, "++ A1", 1},
                                          {"A1 B12", 2, Ins, "A1 ++ B12", 2},
                                          {"A1 B12 C123", 1, Ins, "++ A1 B12 C123", 1},
                                          {"A1 B12 C123", 2, Ins, "A1 ++ B12 C123", 2},
                                          {"A1 B12 C123", 3, Ins, "A1 B12 ++ C123", 3},
                                          {"A1 B12 C123", 2, Acc, "A1 B12 C123 ++", 4},
                                          {"A1", 1, Can, "A1", 1},
                                          {"A1 B12", 1, Can, "B12", 1},
                                          {"A1 B12", 2, Can, "A1", 1},
                                          {"A1 B12 C123", 1, Can, "B12 C123", 1},
                                          {"A1 B12 C123", 2, Can, "A1 C123", 2},
                                          {"A1 B12 C123", 3, Can, "A1 B12", 2},
                                      });
}
