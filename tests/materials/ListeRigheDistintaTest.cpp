// Cutting rows of a bill by one or more selected ranges, at its start, middle and end: the rows
// left, and the rows the clipboard holds in the order they were copied.
//
// Rows are labelled by their codes; the clipboard's rows follow a "|". The bill has no
// current row of its own here (0): the window's active row is its own table.

#include "materials/OperazioniDistinta.h"

#include "ListeCorrenti.h"
#include "platform/TempDir.h"

namespace {

using Intervalli = std::vector<std::pair<int, int>>;

AdattatoreLista<Intervalli> Taglio(T_DISTINTA& d, OperazioniDistinta& op, T_LAVAGNA& lavagna) {
    AdattatoreLista<Intervalli> a;
    a.prepara = [&d, &lavagna](const std::vector<std::string>& voci, int) {
        d.Righe.clear();
        lavagna.SvuotaRighe();
        for (const std::string& v : voci) {
            RecRigaDistinta r;
            r.Codice = v;
            d.Righe.push_back(r);
        }
    };
    a.esegui = [&op, &lavagna](const Intervalli& i) { op.TagliaRighe(lavagna, i); };
    a.voci = [&d, &lavagna] {
        std::vector<std::string> v;
        for (const RecRigaDistinta& r : d.Righe) v.push_back(r.Codice);
        if (!lavagna.RigheCopiate.empty()) v.push_back("|");
        for (const RigaLavagna& r : lavagna.RigheCopiate)
            v.push_back(RecRigaDistinta::FromBytes(r.Riga).Codice);
        return Unisci(v);
    };
    a.corrente = [] { return 0; };
    a.nome = [](const Intervalli& i) {
        std::string n = "cut";
        for (const auto& [p, u] : i) n += " " + std::to_string(p) + ".." + std::to_string(u);
        return n + " (from 0)";
    };
    return a;
}

} // namespace

TEST(ListeRigheDistinta, CutsOfOneOrMoreRanges) {
    TempDir cartella;
    T_DISTINTA d{cartella / "CASA.001", 1, 0.0};
    OperazioniDistinta op{d};
    T_LAVAGNA lavagna;
    // Ranges count rows from 0, as the table does.
    ControllaListe(Taglio(d, op, lavagna),
                   std::vector<CasoLista<Intervalli>>{
                       {"A B C D E", 0, {{0, 0}}, "B C D E | A", 0},
                       {"A B C D E", 0, {{2, 2}}, "A B D E | C", 0},
                       {"A B C D E", 0, {{4, 4}}, "A B C D | E", 0},
                       {"A B C D E", 0, {{1, 3}}, "A E | B C D", 0},
                       {"A B C D E", 0, {{0, 1}, {3, 4}}, "C | A B D E", 0},
                       {"A B C D E", 0, {{1, 1}, {3, 3}}, "A C E | B D", 0},
                       // The clipboard keeps the order of the ranges as given.
                       {"A B C D E", 0, {{4, 4}, {0, 0}}, "B C D | E A", 0},
                       // The last row left stays, whichever it is.
                       {"A B C D E", 0, {{0, 4}}, "A | A B C D E", 0},
                       {"A B C", 0, {{1, 2}, {0, 0}}, "A | B C A", 0},
                       {"A", 0, {{0, 0}}, "A | A", 0},
                   });
}
