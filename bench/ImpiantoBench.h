#pragma once
// The plant of the benchmarks: 1,000 standard manifolds of 11 branches in a temporary job, a
// riser of 500 floors, each with two manifolds and the run up to the next floor; steel runs and
// main pipe, since the trunk carries about 190 m³/h. It is the job's plant 1, its schematic
// stored in the job's schematic file. Made once for every benchmark of a program.

#include "AlberoLavoro.h"
#include "calc/CollettoreEsempio.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr int kCollettori = 1000;
constexpr int kDerivazioni = 11;

inline void Manifold(Costruttore& c, NodoSchema& nodo) {
    ComponenteSchema& comp = c.Componente(nodo);
    Collettore->NuovoCollettore(static_cast<std::uint16_t>(comp.Numero),
                                static_cast<std::int16_t>(nodo.Numero), 1);
    ::DatiCollettore& t = Collettore->DatiCollettore;
    t.TipoCollettore = 'B';
    t.VersoAlimentazione = 'A';
    t.Dpi = 300;
    t.MaterialeNodo = 'A';
    t.ValvolaNodo = 0;
    t.LeqNodo = 5;
    t.KvAggiuntivo = 0;
    auto& d = Collettore->Derivazioni;
    d.resize(kDerivazioni, d.front());
    for (int i = 0; i < kDerivazioni; ++i) {
        d[i].Etichetta = std::to_string(i + 1);
        d[i].CodiceCorpo = "P004";
        d[i].Valvola = 1;
        d[i].Lunghezza = 200 + i;
        d[i].TemperaturaAmbiente = 20;
        d[i].Potenza = 100;
    }
    comp.RecordCollettore = Collettore->NuovoRecord();
}

inline NodoSchema& Tronco(Costruttore& c, NodoSchema& padre) {
    NodoSchema& figlio = c.Ramo(padre, 0, -60);
    RecTronco t;
    Tronchi->TroncoPredefinito(t);
    t.Leq = 4;
    t.AltreLeq = 0;
    t.Kv = 0;
    t.MaterialeTronco = 'A';
    Tronchi->RecTronco = t;
    figlio.Padre->Rami.back()->RecordTronco = Tronchi->NuovoRecord();
    return figlio;
}

// The job of the plant, made once for every benchmark of the program.
class Lavoro {
public:
    Lavoro() {
        CreaOggettiGlobali(albero_.Cartella());
        ScriviArchiviSpediti(albero_ / "Archivi/");
        Edificio->NomeProgetto = "BENCH";
        Edificio->EstensioneProgetto = ".TVL";
        Edificio->AssegnaFileLavoro();
        Impianto->AssegnaFileProgetto();
        Edificio->Nuovo();
        Collettore->AssegnaFile();
        Tronchi->AssegnaFile();
        DatiImpianto& d = Impianto->DatiImpianto;
        ImpiantoEsempio(d);
        d.SaltoTermico = 20;
        d.MaterialePrincipale = 'A';
        d.LeqPrincipale = 10;
        d.PressioneValvola = 3;
        d.AltezzaIdrostatica = 10;
        d.PosizioneSCI = 0;
        Costruttore c(*Schema);
        Schema->Intestazione.RecordImpianto = Impianto->NuovoRecord();
        NodoSchema* nodo = &c.Radice();
        for (int k = 0; k < kCollettori; k += 2) {
            if (k > 0) nodo = &Tronco(c, *nodo);
            Manifold(c, *nodo);
            Manifold(c, *nodo);
        }
        Schema->Rinumera();
        // Plant 1 of the job, its schematic at the start of the job's schematic file, as a
        // saved job holds it: the calculation writes the schematic back in its place.
        const std::vector<std::uint8_t> stream = Schema->ComponiStream();
        platform::WriteFileAtomic(Edificio->BaseLavoro() + ".SCI", stream);
        d.PosizioneSCI = 0;
        d.LunghezzaSCI =
            TC_SCHEMA_BASE::LunghezzaRegistrabile(static_cast<std::int64_t>(stream.size()));
        Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
        Impianto->AssegnaFileProgetto();
        Edificio->DatiEdificio.ContaImpianti = 1;
    }
    ~Lavoro() { LiberaOggettiGlobali(); }

private:
    AlberoLavoro albero_;
};

inline Lavoro& Prepara() {
    static Lavoro lavoro;
    return lavoro;
}

} // namespace bench
