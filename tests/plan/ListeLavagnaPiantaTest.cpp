// The plan editor's clipboard of element drawings through copies, pastes, new drawings and
// undo after undo: the drawings the clipboard holds in list order, the drawing the active
// element shows, and the undo step the next "Annulla/Ripristina" runs.
//
// The drawings of the two 4-branch manifolds are labelled A and B by the name of their
// reference molecule (100); a drawing made anew from the gallery reads "+". The list is the
// clipboard's records, each read from its own file, then "=" and the active element's
// drawing. The current item is the kind of the undo step ready (0 when none is).

#include "ListeCorrenti.h"
#include "PiantaInModifica.h"

#include "platform/Messaggi.h"

namespace {

enum class Op { Copia, AttivaA, AttivaB, Incolla, Annulla, NuovoSchema };

std::string Nome(Op op) {
    static const char* const nomi[] = {"copy",  "activate A", "activate B",
                                       "paste", "undo",       "new drawing"};
    return nomi[static_cast<int>(op)];
}

class ListeLavagnaPianta : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Genera();
        Apri(1);
        // Entries 1 and 2 are the two manifolds of four branches.
        for (int e : {1, 2}) {
            Attiva(e);
            Molecola(100)->Nome = e == 1 ? "A" : "B";
        }
    }

    static std::string Etichetta(const TC_VETTORIALE& v, int livello) {
        const TMolecolaRec* r = const_cast<TC_VETTORIALE&>(v).CercaMolecola(100, livello);
        if (!r) return "?";
        return r->Nome == "A" || r->Nome == "B" ? r->Nome : "+";
    }

    AdattatoreLista<Op> Appunti() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>&, int) {
            lavagna.ElementiCopiati.clear();
            Attiva(1);
        };
        l.esegui = [this](Op op) {
            switch (op) {
            case Op::Copia:
                ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
                break;
            case Op::AttivaA:
                Attiva(1);
                break;
            case Op::AttivaB:
                Attiva(2);
                break;
            case Op::Incolla:
                ASSERT_TRUE(modifica->IncollaDallaLavagna());
                break;
            case Op::Annulla:
                modifica->Annulla();
                break;
            case Op::NuovoSchema:
                ospite.scelta = 1;
                ASSERT_TRUE(modifica->NuovoSchemaElemento());
                break;
            }
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (const RecElementoLavagna& e : lavagna.ElementiCopiati) {
                TC_VETTORIALE letto;
                letto.NomeFileTemp =
                    DriveTvl->DIR_TEMP + "elemento" + std::to_string(e.Numero) + ".tmp";
                letto.RicaricaDisegnoTemp(1);
                v.push_back(Etichetta(letto, 1));
            }
            v.push_back("=");
            v.push_back(Etichetta(Modello(), L()));
            return Unisci(v);
        };
        l.corrente = [this] {
            const RecAnnullaPianta& r = lavagna.StatoPianta;
            return r.Disponibile ? static_cast<int>(r.TipoAnnulla) : 0;
        };
        l.nome = Nome;
        return l;
    }

    platform::ScriptedMessages messaggi{[](const std::string& s) { ADD_FAILURE() << s; }};
};

constexpr int kIncolla = ModificaPianta::AnnullaIncolla;
constexpr int kSchema = ModificaPianta::AnnullaNuovoSchema;

} // namespace

// Each undo of a paste takes the last record to the head and pastes it: with three records
// the one moved is the last, not the second.
TEST_F(ListeLavagnaPianta, PastesAndTheirUndoOverALongerClipboard) {
    ControllaPassi(Appunti(), "= A", 0,
                   std::vector<PassoLista<Op>>{
                       {Op::Copia, "A = A", 0},
                       {Op::AttivaB, "A = B", 0},
                       {Op::Incolla, "A B = A", kIncolla},
                       {Op::Annulla, "B A = B", kIncolla},
                       {Op::Incolla, "B A B = B", kIncolla},
                       {Op::Annulla, "B B A = B", kIncolla},
                       {Op::Annulla, "A B B = A", kIncolla},
                       {Op::Annulla, "B A B = B", kIncolla},
                       // An activation makes the step unavailable; a copy starts the list anew.
                       {Op::AttivaA, "B A B = A", 0},
                       {Op::Annulla, "B A B = A", 0},
                       {Op::Copia, "A = A", 0},
                   });
}

// A new drawing keeps the old one in the clipboard; each undo appends the drawing shown,
// pastes the head in place and brings the appended one to the head.
TEST_F(ListeLavagnaPianta, ANewDrawingAndItsUndoInTheMiddleOfTheList) {
    ControllaPassi(Appunti(), "= A", 0,
                   std::vector<PassoLista<Op>>{
                       {Op::AttivaB, "= B", 0},
                       {Op::NuovoSchema, "B = +", kSchema},
                       {Op::Annulla, "+ B = B", kSchema},
                       {Op::Annulla, "B + B = +", kSchema},
                       {Op::Annulla, "+ B + B = B", kSchema},
                       {Op::Incolla, "+ B + B B = +", kIncolla},
                       {Op::Annulla, "B + B + B = B", kIncolla},
                   });
}
