// The plants of a job deleted at every position, and new plants after deletions: which plant
// each number reaches afterwards, the record each plant keeps, the bill each number opens, and
// the free list.
//
// A plant is labelled by its description followed by its record number ("B1": plant B in
// record 1); a new plant has the description "Nuovo" and reads "+". A plant whose number has a
// bill file shows the bill's letter after a slash ("B1/b": the bill made for plant B). After
// the plants come the bill files of numbers no plant has ("0/g" the global bill, "4/x" a bill
// left by plants gone), then the free list ("free:1,0", oldest first). A stored plant number
// that is not the plant's position, or a plant count in the job record that is not the
// index's, shows as "#"; a journal or a bill set aside left behind by a command, as "!". Which
// plant the main window makes current is its own table (ui tests); here the current item is
// not looked at (0).

#include "LavoroAperto.h"
#include "ListeCorrenti.h"
#include "model/DistinteImpianti.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

struct Op {
    bool nuovo; // a new plant, else plant n deleted
    std::uint16_t n;
};

Op Cancella(std::uint16_t n) {
    return {false, n};
}
const Op Nuovo{true, 0};

// A bill file standing for one: a row's bytes all of its letter.
constexpr std::size_t kRiga = 312;

class ListeImpianti : public LavoroAperto {
protected:
    std::string Distinta(std::uint32_t n) const {
        return "Lavori/" +
               std::filesystem::path(FileDistinta("CASA", static_cast<std::uint16_t>(n)))
                   .filename()
                   .string();
    }
    // The letter of bill n, "?" for a file no letter made, empty when there is none.
    std::string Lettera(std::uint32_t n) const {
        if (!albero.Esiste(Distinta(n))) return {};
        const std::vector<std::uint8_t> b = albero.LeggiBytes(Distinta(n));
        if (b.size() != kRiga || std::count(b.begin(), b.end(), b[0]) != kRiga) return "?";
        return std::string(1, static_cast<char>(b[0]));
    }

    AdattatoreLista<Op> Impianti() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int) {
            for (const auto& e : std::filesystem::directory_iterator(albero / "Lavori"))
                std::filesystem::remove(e.path());
            Nomina("CASA");
            Edificio->Nuovo();
            std::uint16_t n = 0;
            for (const std::string& v : voci) {
                const auto barra = v.find('/');
                const std::string bolla = barra == std::string::npos ? "" : v.substr(barra + 1);
                if (std::isdigit(static_cast<unsigned char>(v[0]))) {
                    // A bill of a number no plant has.
                    albero.ScriviBytes(Distinta(std::stoul(v)),
                                       std::vector<std::uint8_t>(kRiga, bolla.at(0)));
                    continue;
                }
                ++n;
                Impianto->DatiDefault(n, Impianto->DatiImpianto);
                // The label's first letter; the record number is the one allocated.
                Impianto->DatiImpianto.DescrizioneImpianto = v.substr(0, 1);
                Impianto->NuovoRecord();
                ++Edificio->DatiEdificio.ContaImpianti;
                if (!bolla.empty())
                    albero.ScriviBytes(Distinta(n), std::vector<std::uint8_t>(kRiga, bolla[0]));
            }
            PrendiAvvisi();
        };
        l.esegui = [](const Op& op) {
            if (op.nuovo) {
                const auto n = static_cast<std::uint16_t>(Edificio->DatiEdificio.ContaImpianti + 1);
                Impianto->DatiDefault(n, Impianto->DatiImpianto);
                Impianto->NuovoRecord();
                ++Edificio->DatiEdificio.ContaImpianti;
            } else {
                CancellaImpianto(op.n);
            }
            PrendiAvvisi();
        };
        l.voci = [this] {
            TC_IMPIANTO letto;
            letto.AssegnaFileProgetto();
            const std::vector<std::uint16_t> indice = Impianto->Famiglia().LeggiIndice();
            std::vector<std::string> v;
            for (std::size_t k = 0; k < indice.size(); ++k) {
                letto.LeggiRecord(indice[k]);
                const std::string& d = letto.DatiImpianto.DescrizioneImpianto;
                std::string voce = (d == "Nuovo" ? "+" : d) + std::to_string(indice[k]);
                if (letto.DatiImpianto.NumeroImpianto != k + 1) voce += "#";
                if (const std::string b = Lettera(static_cast<std::uint32_t>(k + 1)); !b.empty())
                    voce += "/" + b;
                v.push_back(voce);
            }
            if (Edificio->DatiEdificio.ContaImpianti != indice.size()) v.push_back("#");
            for (std::uint32_t n = 0; n <= 9; ++n)
                if (n == 0 || n > indice.size())
                    if (const std::string b = Lettera(n); !b.empty())
                        v.push_back(std::to_string(n) + "/" + b);
            for (const auto& e : std::filesystem::directory_iterator(albero / "Lavori")) {
                const std::string coda = e.path().extension().string();
                if (coda == ".DGI" || (coda.size() == 4 && coda[1] == 'Z')) {
                    v.push_back("!");
                    break;
                }
            }
            std::string liberi;
            std::size_t contaLiberi = 0;
            if (albero.Esiste("Lavori/CASA.LIM")) {
                const std::vector<std::uint8_t> lim = albero.LeggiBytes("Lavori/CASA.LIM");
                for (std::size_t i = 0; i + 1 < lim.size(); i += 2, ++contaLiberi)
                    liberi +=
                        (liberi.empty() ? "" : ",") + std::to_string(lim[i] | lim[i + 1] << 8);
            }
            if (Edificio->DatiEdificio.LiberiImpianti != contaLiberi) v.push_back("#free");
            if (!liberi.empty()) v.push_back("free:" + liberi);
            return Unisci(v);
        };
        l.corrente = [] { return 0; };
        l.nome = [](const Op& op) {
            return op.nuovo ? std::string("new plant") : "delete plant " + std::to_string(op.n);
        };
        return l;
    }
};

} // namespace

// Each plant deleted: the later plants move down, each with its bill; the deleted plant's bill
// goes, the global bill and a bill of plants gone long ago stay where they are.
TEST_F(ListeImpianti, EachPlantDeletedRenumbersTheLaterOnesWithTheirBills) {
    ControllaListe(Impianti(),
                   std::vector<CasoLista<Op>>{
                       // The only plant stays.
                       {"A0", 0, Cancella(1), "A0", 0},
                       {"A0/a", 0, Cancella(1), "A0/a", 0},
                       {"A0 B1", 0, Cancella(1), "B1 free:0", 0},
                       {"A0 B1", 0, Cancella(2), "A0 free:1", 0},
                       {"A0/a B1/b", 0, Cancella(1), "B1/b free:0", 0},
                       {"A0/a B1/b", 0, Cancella(2), "A0/a free:1", 0},
                       {"A0 B1 C2", 0, Cancella(1), "B1 C2 free:0", 0},
                       {"A0 B1 C2", 0, Cancella(2), "A0 C2 free:1", 0},
                       {"A0 B1 C2", 0, Cancella(3), "A0 B1 free:2", 0},
                       {"A0/a B1/b C2/c", 0, Cancella(1), "B1/b C2/c free:0", 0},
                       {"A0/a B1/b C2/c", 0, Cancella(2), "A0/a C2/c free:1", 0},
                       {"A0/a B1/b C2/c", 0, Cancella(3), "A0/a B1/b free:2", 0},
                       // Plants without a bill: none comes to them, none is left behind.
                       {"A0 B1/b C2/c", 0, Cancella(1), "B1/b C2/c free:0", 0},
                       {"A0/a B1 C2/c", 0, Cancella(1), "B1 C2/c free:0", 0},
                       {"A0/a B1 C2/c", 0, Cancella(2), "A0/a C2/c free:1", 0},
                       {"A0/a B1/b C2", 0, Cancella(2), "A0/a C2 free:1", 0},
                       {"A0/a B1/b C2", 0, Cancella(3), "A0/a B1/b free:2", 0},
                       {"A0 B1/b C2", 0, Cancella(1), "B1/b C2 free:0", 0},
                       {"A0 B1 C2 D3", 0, Cancella(2), "A0 C2 D3 free:1", 0},
                       {"A0 B1 C2 D3", 0, Cancella(3), "A0 B1 D3 free:2", 0},
                       {"A0/a B1/b C2/c D3/d", 0, Cancella(2), "A0/a C2/c D3/d free:1", 0},
                       {"A0/a B1/b C2/c D3/d", 0, Cancella(3), "A0/a B1/b D3/d free:2", 0},
                       // The global bill, and a bill of a number no plant has.
                       {"A0/a B1/b C2/c 0/g", 0, Cancella(1), "B1/b C2/c 0/g free:0", 0},
                       {"A0/a B1/b 0/g 4/x", 0, Cancella(2), "A0/a 0/g 4/x free:1", 0},
                       // No such plant: nothing changes.
                       {"A0 B1 C2", 0, Cancella(4), "A0 B1 C2", 0},
                       {"A0 B1 C2", 0, Cancella(0), "A0 B1 C2", 0},
                       {"A0/a B1/b C2/c", 0, Cancella(4), "A0/a B1/b C2/c", 0},
                       {"A0/a B1/b C2/c", 0, Cancella(0), "A0/a B1/b C2/c", 0},
                   });
}

// A new plant never opens a bill left under its number by plants gone, whether the job was
// left so by an earlier program or by hand; the bills of the plants there stay theirs.
TEST_F(ListeImpianti, ANewPlantNeverMeetsAStaleBill) {
    ControllaPassi(Impianti(), "A0/a B1/b C2/c 0/g", 0,
                   std::vector<PassoLista<Op>>{
                       {Cancella(2), "A0/a C2/c 0/g free:1", 0},
                       {Nuovo, "A0/a C2/c +1 0/g", 0},
                       {Cancella(1), "C2/c +1 0/g free:0", 0},
                       {Nuovo, "C2/c +1 +0 0/g", 0},
                   });
    ControllaPassi(Impianti(), "A0/a B1/b 3/x 4/y", 0,
                   std::vector<PassoLista<Op>>{
                       {Nuovo, "A0/a B1/b +2 4/y", 0},
                       {Nuovo, "A0/a B1/b +2 +3", 0},
                   });
}

TEST_F(ListeImpianti, NewPlantsTakeTheFreedRecordsLastFreedFirst) {
    ControllaPassi(Impianti(), "A0 B1 C2 D3", 0,
                   std::vector<PassoLista<Op>>{
                       {Cancella(2), "A0 C2 D3 free:1", 0},
                       {Cancella(1), "C2 D3 free:1,0", 0},
                       {Nuovo, "C2 D3 +0 free:1", 0},
                       {Cancella(2), "C2 +0 free:1,3", 0},
                       {Nuovo, "C2 +0 +3 free:1", 0},
                       {Nuovo, "C2 +0 +3 +1", 0},
                       {Nuovo, "C2 +0 +3 +1 +4", 0},
                   });
}
