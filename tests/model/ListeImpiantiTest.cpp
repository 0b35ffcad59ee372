// The plants of a job deleted at every position, and new plants after deletions: which plant
// each number reaches afterwards, the record each plant keeps, and the free list.
//
// A plant is labelled by its description followed by its record number ("B1": plant B in
// record 1); a new plant has the description "Nuovo" and reads "+". After the plants comes
// the free list ("free:1,0", oldest first). A stored plant number that is not the plant's
// position, or a plant count in the job record that is not the index's, shows as "#". Which
// plant the main window makes current is its own table (ui tests); here the current item is
// not looked at (0).

#include "LavoroAperto.h"
#include "ListeCorrenti.h"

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

class ListeImpianti : public LavoroAperto {
protected:
    AdattatoreLista<Op> Impianti() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int) {
            for (const char* e : {".IMP", ".IIM", ".LIM", ".TVL"})
                std::filesystem::remove(albero / (std::string("Lavori/CASA") + e));
            Nomina("CASA");
            Edificio->Nuovo();
            for (std::size_t i = 0; i < voci.size(); ++i) {
                const auto n = static_cast<std::uint16_t>(i + 1);
                Impianto->DatiDefault(n, Impianto->DatiImpianto);
                // The label's first letter; the record number is the one allocated.
                Impianto->DatiImpianto.DescrizioneImpianto = voci[i].substr(0, 1);
                Impianto->NuovoRecord();
                ++Edificio->DatiEdificio.ContaImpianti;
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
                v.push_back(voce);
            }
            if (Edificio->DatiEdificio.ContaImpianti != indice.size()) v.push_back("#");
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

TEST_F(ListeImpianti, EachPlantDeletedRenumbersTheLaterOnes) {
    ControllaListe(Impianti(), std::vector<CasoLista<Op>>{
                                   // The only plant stays.
                                   {"A0", 0, Cancella(1), "A0", 0},
                                   {"A0 B1", 0, Cancella(1), "B1 free:0", 0},
                                   {"A0 B1", 0, Cancella(2), "A0 free:1", 0},
                                   {"A0 B1 C2", 0, Cancella(1), "B1 C2 free:0", 0},
                                   {"A0 B1 C2", 0, Cancella(2), "A0 C2 free:1", 0},
                                   {"A0 B1 C2", 0, Cancella(3), "A0 B1 free:2", 0},
                                   {"A0 B1 C2 D3", 0, Cancella(2), "A0 C2 D3 free:1", 0},
                                   {"A0 B1 C2 D3", 0, Cancella(3), "A0 B1 D3 free:2", 0},
                                   // No such plant: nothing changes.
                                   {"A0 B1 C2", 0, Cancella(4), "A0 B1 C2", 0},
                                   {"A0 B1 C2", 0, Cancella(0), "A0 B1 C2", 0},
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
