// Random sequences of edits, walks, mouse moves and clicks on the shipped symbols. After every
// step the tree must be whole and every selection must point at something that exists, so
// that no sequence leaves a selection that the next command would trip over (the sanitizer
// build turns any dangling pointer into a failure here).

#include "model/Schema.h"

#include "LavoroAperto.h"
#include "SimboliSpediti.h"
#include "model/Tronchi.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>

namespace {

// The tree's own invariants: counts, list indices, parents, incoming positions, the limit of
// three elements and a first element that exists.
::testing::AssertionResult AlberoIntegro(const TC_SCHEMA& s) {
    // Both totals are recounted from the nodes' own lists, then compared with the counters the
    // schematic keeps as it is edited.
    std::size_t componenti = 0;
    std::size_t rami = 0;
    // An empty first element has nothing to be found, so the search counts as done from the start.
    bool primoTrovato = std::holds_alternative<std::monostate>(s.PrimoElemento);
    for (std::size_t i = 0; i < s.Nodi.size(); ++i) {
        const NodoSchema& n = *s.Nodi[i];
        // Each node stores its own position in the list, so removing one must also shift the index
        // of those after it.
        if (n.IndiceLista != i) return ::testing::AssertionFailure() << "indice del nodo " << i;
        // Components and outgoing branches share the one limit; the incoming branch belongs to the
        // parent and is not counted.
        if (n.NumeroElementi() > NodoSchema::MaxElementi)
            return ::testing::AssertionFailure() << "nodo " << i << " con più di 3 elementi";
        if ((i == 0) != (n.Padre == nullptr))
            return ::testing::AssertionFailure() << "padre del nodo " << i;
        if (n.Padre) {
            const auto& entrate = n.Padre->Rami;
            // The incoming position counts from 1, so position 1 means entrate[0]. The range tests
            // must come first: they short-circuit, and with 0 or a number past the end the access
            // would fall outside the list.
            if (n.IndiceIngresso < 1 || n.IndiceIngresso > entrate.size() ||
                entrate[n.IndiceIngresso - 1u]->Figlio != &n)
                return ::testing::AssertionFailure() << "ingresso del nodo " << i;
        }
        // The first element is compared by address and not dereferenced, so a pointer to a deleted
        // object is reported as lost instead of being read.
        if (const auto* p = std::get_if<NodoSchema*>(&s.PrimoElemento); p && *p == &n)
            primoTrovato = true;
        for (const auto& c : n.Componenti) {
            if (const auto* p = std::get_if<ComponenteSchema*>(&s.PrimoElemento);
                p && *p == c.get())
                primoTrovato = true;
        }
        for (const auto& r : n.Rami) {
            if (const auto* p = std::get_if<RamoSchema*>(&s.PrimoElemento); p && *p == r.get())
                primoTrovato = true;
        }
        componenti += n.Componenti.size();
        rami += n.Rami.size();
    }
    if (s.ContaNodi != s.Nodi.size() || s.ContaComponenti != componenti || s.ContaRami != rami)
        return ::testing::AssertionFailure() << "contatori";
    if (!primoTrovato) return ::testing::AssertionFailure() << "primo elemento perso";
    if (!s.SelezioneValida()) return ::testing::AssertionFailure() << "selezione non valida";
    return ::testing::AssertionSuccess();
}

class SchemaSequenza : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        // The symbols must be on disk before a test adds objects, so they are written here, once
        // the base set-up has run.
        ScriviSimboliSpediti(DriveTvl->DIR_ARCHIVI);
    }
};

} // namespace

TEST_F(SchemaSequenza, NoSequenceOfEditsAndWalksLeavesABrokenSelection) {
    // Twelve seeds of 1500 steps give 18000 checked states. A seed repeats its sequence on the
    // same standard library; the distribution's results may differ on another.
    for (unsigned seme = 1; seme <= 12; ++seme) {
        std::mt19937 caso(seme);
        // Both ends are included: tra(0, 1) is a coin toss and tra(0, 19) has twenty outcomes.
        auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(caso); };
        TC_SCHEMA s;
        s.NuovoSchema();
        // Redraw requests from the commands go to an empty function, so drawing on the canvas is
        // left to its own move below.
        s.Ridisegno = [] {};
        platform::RecordingCanvas tela{{640, 480}};
        TC_TRONCHI uscite;
        std::string ultimo;

        for (int passo = 0; passo < 1500; ++passo) {
            // Past 120 nodes the two adding moves do nothing, which keeps the walks and the checks
            // quick, while deletions go on and can bring the tree back under the limit.
            const bool grande = s.Nodi.size() > 120;
            const int mossa = tra(0, 19);
            // Picked afresh at each step, because a pointer kept from an earlier step could belong
            // to a node deleted since. The upper bound needs at least one node, which holds
            // because the root stays.
            NodoSchema* nodoACaso =
                s.Nodi[static_cast<std::size_t>(tra(0, static_cast<int>(s.Nodi.size()) - 1))].get();
            switch (mossa) {
            case 0:
            case 1:
                ultimo = "aggiungi";
                if (!grande) s.AggiungiOggetto(static_cast<std::uint8_t>(tra(1, 58)));
                break;
            case 2:
                ultimo = "blocco";
                if (!grande)
                    s.InserisciBlocco(tra(1, 4), static_cast<std::uint8_t>(tra(0, 2)), tra(0, 3),
                                      static_cast<std::uint8_t>(tra(0, 2)),
                                      static_cast<std::uint8_t>(tra(0, 1)),
                                      static_cast<std::uint8_t>(tra(0, 2)));
                break;
            case 3:
                ultimo = "cancella componente";
                s.CancellaComponente();
                break;
            case 4:
            case 5:
                ultimo = "cancella nodo";
                s.CancellaNodo();
                break;
            case 6:
                ultimo = "successivo";
                s.SelezionaSuccessivo();
                break;
            case 7:
                ultimo = "precedente";
                s.SelezionaPrecedente();
                break;
            case 8:
                ultimo = "fine";
                s.SelezionaFine();
                break;
            case 9:
                ultimo = "inizio";
                s.SelezionaInizio();
                break;
            case 10:
                ultimo = "nodo successivo o precedente";
                if (tra(0, 1))
                    s.NodoSuccessivo();
                else
                    s.NodoPrecedente();
                break;
            case 11:
                ultimo = "nodo figlio";
                s.NodoFiglio();
                break;
            case 12:
            case 13: {
                ultimo = "mouse e clic";
                s.ModificaNodi = false;
                const int x = tra(0, 640);
                const int y = tra(0, 480);
                s.EvidenziaPunto(x, y);
                // Half the time the highlight is left without a click, so later edits run while
                // something is still highlighted.
                if (tra(0, 1)) s.SelezionaEvidenziato();
                break;
            }
            case 14: {
                ultimo = "clic su un nodo";
                s.ModificaNodi = true;
                // The node's own screen point is used as the mouse position, since random
                // coordinates would seldom land on a node.
                const platform::Point p = s.PuntoNodo(*nodoACaso);
                s.EvidenziaPunto(p.x, p.y);
                s.SelezionaEvidenziato();
                break;
            }
            case 15:
                ultimo = "componente dall'outline";
                // Four values for at most three components, so at least one of them names a
                // component that does not exist.
                s.SelezionaComponente(*nodoACaso, static_cast<std::uint8_t>(tra(0, 3)));
                break;
            case 16:
                ultimo = "disegno";
                // Without this the recording would grow with each drawing of the run.
                tela.Clear();
                s.DisegnaSu(640, 480, tela);
                break;
            case 17:
                ultimo = "rinumera e rilegge";
                {
                    // Composing also renumbers the live tree, so this move edits the schematic as
                    // well as checking the round trip. The inner braces end the life of these
                    // variables before the next case label, which C++ does not let a jump cross.
                    const std::vector<std::uint8_t> stream = s.ComponiStream();
                    TC_SCHEMA_BASE riletto;
                    riletto.CaricaStream(stream, "sequenza");
                    ASSERT_EQ(riletto.ComponiStream(), stream) << "seme " << seme;
                }
                break;
            case 18:
                ultimo = "uscite";
                // The outputs object lives as long as the seed's schematic, so it is filled again
                // and again from a changing tree.
                uscite.CopiaUsciteNodo(s);
                break;
            default:
                ultimo = "corrente = selezionato";
                // Move 19. The selection is copied as it stands, so the walks that follow can
                // start from any selected node.
                s.NodoCorrente = s.NodoSelezionato;
                break;
            }
            // Checked after each step and fatal, so the message names the very move that broke the
            // tree, not a later one that met the damage.
            ASSERT_TRUE(AlberoIntegro(s))
                << "seme " << seme << ", passo " << passo << " (" << ultimo << ")";
            // A command may raise these two flags while it works but must lower them before it
            // returns; one left up would carry over into the next command.
            ASSERT_FALSE(s.HitTestBloccati);
            ASSERT_FALSE(s.DisegnoSospeso);
        }
    }
}
