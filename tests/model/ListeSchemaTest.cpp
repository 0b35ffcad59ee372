// The construction editor's deletions at every position: a component of a node with one to
// three components, and a child node of the root with one to three children.
//
// Components are labelled by their codes, the root's children by the codes of the pipe runs
// that lead to them; a child whose incoming position, list index or number disagrees with its
// place shows "#". For components the current item is the selected component (0 when the
// node itself is selected); for nodes it is the selected child (0 when the root is selected
// and current). Any other selection reads -1.

#include "model/Schema.h"

#include "LavoroAperto.h"
#include "ListeCorrenti.h"
#include "SimboliSpediti.h"

namespace {

class ListeSchema : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        ScriviSimboliSpediti(DriveTvl->DIR_ARCHIVI);
    }

    NodoSchema& Radice() { return *s->Nodi.front(); }

    void Nuovo() {
        s = std::make_unique<TC_SCHEMA>();
        s->NuovoSchema();
    }
    void Aggiungi(const std::vector<std::string>& codici) {
        for (const std::string& c : codici)
            ASSERT_TRUE(s->AggiungiOggetto(static_cast<std::uint8_t>(std::stoi(c))))
                << "codice " << c;
        s->Rinumera();
    }

    AdattatoreLista<int> Componenti() {
        AdattatoreLista<int> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            Nuovo();
            Aggiungi(voci);
            s->Seleziona(corrente == 0, &Radice(), static_cast<std::uint8_t>(corrente), 0);
        };
        l.esegui = [this](int) { s->CancellaComponente(); };
        l.voci = [this] {
            std::vector<std::string> v;
            for (const auto& c : Radice().Componenti) v.push_back(std::to_string(c->Codice));
            if (s->ContaComponenti != Radice().Componenti.size()) v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [this] {
            if (s->NodoSelezionato != &Radice() || !s->SelezioneValida()) return -1;
            if (s->TipoSelezione == TC_SCHEMA_BASE::SelezioneNodo) return 0;
            if (s->TipoSelezione != TC_SCHEMA_BASE::SelezioneComponente) return -1;
            return static_cast<int>(s->IndiceComponente);
        };
        l.nome = [](int) { return std::string("delete the selected component"); };
        return l;
    }

    AdattatoreLista<int> Figli() {
        AdattatoreLista<int> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            Nuovo();
            Aggiungi(voci);
            NodoSchema* figlio = Radice().Rami.at(static_cast<std::size_t>(corrente - 1))->Figlio;
            s->Seleziona(true, figlio, 0, 0);
            s->NodoCorrente = figlio;
        };
        l.esegui = [this](int) { s->CancellaNodo(); };
        l.voci = [this] {
            std::vector<std::string> v;
            std::uint8_t ingresso = 0;
            for (const auto& r : Radice().Rami) {
                ++ingresso;
                const NodoSchema* f = r->Figlio;
                const bool coerente = f && f->IndiceIngresso == ingresso &&
                                      f->IndiceLista == ingresso && f->Numero == ingresso &&
                                      r->NodoFiglio == ingresso && s->Nodi[ingresso].get() == f;
                v.push_back(std::to_string(r->Codice) + (coerente ? "" : "#"));
            }
            if (s->Nodi.size() != Radice().Rami.size() + 1 || s->ContaNodi != s->Nodi.size() ||
                s->ContaRami != Radice().Rami.size())
                v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [this] {
            if (!s->SelezioneValida() || s->TipoSelezione != TC_SCHEMA_BASE::SelezioneNodo)
                return -1;
            if (s->NodoSelezionato == &Radice()) return s->NodoCorrente == &Radice() ? 0 : -1;
            for (std::size_t i = 0; i < Radice().Rami.size(); ++i)
                if (Radice().Rami[i]->Figlio == s->NodoSelezionato &&
                    s->NodoCorrente == s->NodoSelezionato)
                    return static_cast<int>(i + 1);
            return -1;
        };
        l.nome = [](int) { return std::string("delete the current node"); };
        return l;
    }

    std::unique_ptr<TC_SCHEMA> s;
};

} // namespace

TEST_F(ListeSchema, TheSelectedComponentDeletedAtEachPlace) {
    ControllaListe(Componenti(), std::vector<CasoLista<int>>{
                                     // No component is left to select: the node is selected.
                                     {"5", 1, 0, "", 0},
                                     {"5 6", 1, 0, "6", 0},
                                     {"5 6", 2, 0, "5", 1},
                                     {"1 2 3", 1, 0, "2 3", 0},
                                     {"1 2 3", 2, 0, "1 3", 1},
                                     {"1 2 3", 3, 0, "1 2", 2},
                                     // The node selected: nothing is deleted.
                                     {"1 2 3", 0, 0, "1 2 3", 0},
                                 });
}

TEST_F(ListeSchema, EachChildOfTheRootDeleted) {
    ControllaListe(Figli(), std::vector<CasoLista<int>>{
                                {"19", 1, 0, "", 0},
                                {"19 20", 1, 0, "20", 0},
                                {"19 20", 2, 0, "19", 0},
                                {"19 20 26", 1, 0, "20 26", 0},
                                {"19 20 26", 2, 0, "19 26", 0},
                                {"19 20 26", 3, 0, "19 20", 0},
                            });
}
