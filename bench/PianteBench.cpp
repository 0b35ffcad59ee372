// The plan drawings of a plant of 1,000 standard manifolds of 11 branches with their 499
// pipe runs: the first generation of every drawing, a second with nothing to draw, and the
// measurement of every element placed on sheet 2.

#include "ImpiantoBench.h"
#include "drawing/PaintVettoriale.h"
#include "model/DriveTvl.h"
#include "model/Lavagna.h"
#include "model/RandomFile.h"
#include "plan/AzzeraCad2D.h"
#include "plan/ModificaPianta.h"
#include "plan/MotoreCad2D.h"
#include "plan/MotoreLeq2D.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// The bench plant (plant 1 with its schematic) and the shipped symbol gallery.
void PreparaPiante() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    bench::Prepara();
    const std::string galleria =
        platform::ResolvePath(DriveTvl->DIR_ARCHIVI) + "GalleriaSimboli.brn";
    std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                               galleria, std::filesystem::copy_options::overwrite_existing);
}

void BM_PrimaGenerazione(benchmark::State& state) {
    PreparaPiante();
    for (auto _ : state) {
        state.PauseTiming();
        AzzeraSchemi2D();
        state.ResumeTiming();
        GeneraSchemi2D(false, true);
    }
}
BENCHMARK(BM_PrimaGenerazione)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerazioneSenzaNulla(benchmark::State& state) {
    PreparaPiante();
    GeneraSchemi2D(false, true);
    for (auto _ : state) GeneraSchemi2D(false, true);
}
BENCHMARK(BM_GenerazioneSenzaNulla)->Unit(benchmark::kMillisecond);

void BM_MisuraTavola2(benchmark::State& state) {
    PreparaPiante();
    GeneraSchemi2D(false, true);
    // Every element on sheet 2.
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    TC_CollettoreBase col;
    col.AssegnaFile();
    TC_TRONCHI tr;
    tr.AssegnaFile();
    for (const RecElementoSchema& e : sup.Elementi) {
        if (e.Tipo == RecElementoSchema::Collettore) col.ImpostaStatoDisegno(e.NumeroRecord, 2);
    }
    for (auto& nodo : Schema->Nodi)
        for (auto& r : nodo->Rami) {
            tr.LeggiTronco(r->RecordTronco);
            tr.RecTronco.DatiDisegno2D.Tavola = 2;
            tr.ScriviTronco(r->RecordTronco);
        }
    for (auto& v : Edificio->DatiEdificio.RicalcoloLeqAttivo) v = 1;
    for (auto _ : state) RicalcolaLeqDa2D();
}
BENCHMARK(BM_MisuraTavola2)->Unit(benchmark::kMillisecond);

// The plan editor's host, with nothing to show.
class OspiteMuto : public OspitePianta {
public:
    void AggiornaPannelliDerivazioni() override {}
    void DisattivaPannelloDerivazione(int) override {}
    void DeselezionaPannello(int) override {}
    void ImpostaUltimaPosizione(int, int) override {}
    void TrascinaMovimento(bool, int, int, int) override {}
    void TrascinaSelezione(int, int) override {}
    bool EseguiTipoSchema(std::int16_t, std::int16_t, std::int16_t, std::int16_t&) override {
        return false;
    }
};

// "Salva" of the plan editor on the sheet of the elements not placed (the first 100), in a
// store that also holds a 5 MB sheet background: every element goes to a new chain taken from
// the free records of the save before, then the records switch and the old chains are freed.
void BM_SalvaPianta(benchmark::State& state) {
    PreparaPiante();
    GeneraSchemi2D(false, true);
    const std::string base = Edificio->BaseLavoro();
    {
        TC_RANDOM_FILE store(base);
        const std::string file = DriveTvl->DIR_TEMP + "sfondo.tmp";
        platform::WriteFileAtomic(file, std::vector<std::uint8_t>(5u << 20, 0x5A));
        TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
        store.ScriviCatenaNuova(file, t.PrimoBlocco, t.UltimoBlocco);
    }
    TPaintVettoriale paint;
    paint.ImpostaDimensioni(800, 600);
    TC_SCHEMA_SUP indice;
    T_LAVAGNA lavagna;
    OspiteMuto ospite;
    ModificaPianta modifica(paint, indice, lavagna, ospite);
    TC_VETTORIALE& v = paint.Modello();
    v.NomeFileTemp = DriveTvl->DIR_TEMP + "layer.tmp";
    indice.CreaElenco(0, 1);
    {
        TC_RANDOM_FILE store(base);
        for (std::size_t i = 0; i < indice.Elementi.size(); ++i) {
            const int l = static_cast<int>(i) + 1;
            v.LivelloMassimo = l;
            const RecElementoSchema& e = indice.Elementi[i];
            if (store.LeggiFile(v.NomeFileTemp, e.PrimoBlocco, e.UltimoBlocco) == 0)
                v.RicaricaDisegnoTemp(l);
        }
    }
    modifica.SalvaDisegni(base, Edificio->DatiEdificio);
    for (auto _ : state) modifica.SalvaDisegni(base, Edificio->DatiEdificio);
    state.counters["elementi"] = static_cast<double>(indice.Elementi.size());
}
BENCHMARK(BM_SalvaPianta)->Unit(benchmark::kMillisecond);

} // namespace
