// The blackboard's clipboard of bill rows filled from ranges at the start, the middle and the
// end of a bill of five rows, over a clipboard that may hold rows already.
//
// A clipboard item is labelled by the code of the row image it holds ("R3": row 3); an item
// whose row number is not the row it holds shows "#". The clipboard has no current item (0).

#include "model/Lavagna.h"

#include "ListeCorrenti.h"
#include "materials/RigaDistinta.h"

namespace {

class CinqueRighe : public RigheDistinta {
public:
    std::size_t NumeroRighe() const override { return 5; }
    platform::Bytes Riga(std::size_t n) const override {
        RecRigaDistinta r;
        r.Codice = "R" + std::to_string(n);
        return r.ToBytes();
    }
};

struct Intervallo {
    std::int32_t a;
    std::int32_t b;
};

AdattatoreLista<Intervallo> Appunti(T_LAVAGNA& l, const CinqueRighe& d) {
    AdattatoreLista<Intervallo> a;
    a.prepara = [&l, &d](const std::vector<std::string>& voci, int) {
        l.SvuotaRighe();
        for (const std::string& v : voci) {
            const std::int32_t n = std::stoi(v.substr(1));
            l.CopiaRighe(n, n, d);
        }
    };
    a.esegui = [&l, &d](const Intervallo& i) { EXPECT_TRUE(l.CopiaRighe(i.a, i.b, d)); };
    a.voci = [&l] {
        std::vector<std::string> v;
        for (const RigaLavagna& r : l.RigheCopiate) {
            const std::string codice = RecRigaDistinta::FromBytes(r.Riga).Codice;
            v.push_back(codice + (codice == "R" + std::to_string(r.Numero) ? "" : "#"));
        }
        return Unisci(v);
    };
    a.corrente = [] { return 0; };
    a.nome = [](const Intervallo& i) {
        return "copy rows " + std::to_string(i.a) + ".." + std::to_string(i.b);
    };
    return a;
}

} // namespace

TEST(ListeLavagna, RowsCopiedFromEachPartOfTheBill) {
    T_LAVAGNA l;
    const CinqueRighe d;
    ControllaListe(Appunti(l, d), std::vector<CasoLista<Intervallo>>{
                                      {"", 0, {1, 1}, "R1", 0},
                                      {"", 0, {1, 2}, "R1 R2", 0},
                                      {"", 0, {2, 4}, "R2 R3 R4", 0},
                                      {"", 0, {3, 3}, "R3", 0},
                                      {"", 0, {4, 5}, "R4 R5", 0},
                                      {"", 0, {5, 5}, "R5", 0},
                                      {"", 0, {1, 5}, "R1 R2 R3 R4 R5", 0},
                                      // Ranges reaching outside the bill keep to its rows.
                                      {"", 0, {0, 1}, "R1", 0},
                                      {"", 0, {-1, 2}, "R1 R2", 0},
                                      {"", 0, {4, 6}, "R4 R5", 0},
                                      {"", 0, {6, 7}, "", 0},
                                      {"", 0, {0, 0}, "", 0},
                                      {"", 0, {3, 2}, "", 0},
                                      // Rows already there are not copied again; the others
                                      // follow them in their order.
                                      {"R3", 0, {2, 4}, "R3 R2 R4", 0},
                                      {"R5 R1", 0, {1, 5}, "R5 R1 R2 R3 R4", 0},
                                      {"R2 R3 R4", 0, {2, 4}, "R2 R3 R4", 0},
                                      {"R4", 0, {4, 4}, "R4", 0},
                                  });
}
