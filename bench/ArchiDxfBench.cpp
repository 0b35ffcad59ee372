// The cost of polylines whose sides are arcs (a vertex's bulge), which the DXF import brings in
// as vertices on the arcs: the reading benchmarks' floor plan as is, and the same plan with
// 2,000 door swings (a leaf and a quarter circle of 900 mm, one polyline each) and 500 rooms
// whose one wall is a half circle of 1.5 m added. For both: the CAD window's import of the
// file, and the script painter's painting of the imported plan at fit (1600 x 1000, offscreen,
// as the CAD window's whole view).

#include "drawing/PaintVettoriale1.h"
#include "drawing/view/VistaVettoriale.h"
#include "platform/qt/PainterPool.h"

#include "PiantaDxf.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPorte = 2000;
constexpr int kStanze = 500;

void Coppia(std::string& s, int codice, const std::string& valore) {
    s += std::to_string(codice) + "\r\n" + valore + "\r\n";
}

// A POLYLINE with its vertices (x, y, bulge) and its SEQEND.
struct Vertice {
    double x, y, bulge;
};
void Polilinea(std::string& s, bool chiusa, std::initializer_list<Vertice> v) {
    Coppia(s, 0, "POLYLINE");
    Coppia(s, 8, "ARCHI");
    Coppia(s, 66, "1");
    Coppia(s, 70, chiusa ? "1" : "0");
    for (const auto& [x, y, b] : v) {
        Coppia(s, 0, "VERTEX");
        Coppia(s, 8, "ARCHI");
        Coppia(s, 10, std::to_string(x));
        Coppia(s, 20, std::to_string(y));
        if (b != 0) Coppia(s, 42, std::to_string(b));
    }
    Coppia(s, 0, "SEQEND");
}

std::string PiantaConArchi() {
    std::string s = pianta_dxf::Generatore(false).Genera();
    const std::size_t fine = s.rfind("ENDSEC");
    const std::size_t inizio = s.rfind("\r\n", s.rfind("\r\n", fine) - 1) + 2;
    std::string archi;
    for (int i = 0; i < kPorte; ++i) {
        const double x = 1000.0 * (i % 50), y = 1000.0 * (i / 50);
        Polilinea(archi, false, {{x, y, 0}, {x + 900, y, 0.41421356}, {x, y + 900, 0}});
    }
    for (int i = 0; i < kStanze; ++i) {
        const double x = 6000.0 * (i % 10), y = 45000 + 4000.0 * (i / 10);
        Polilinea(archi, true,
                  {{x, y, 0}, {x + 4000, y, 1}, {x + 4000, y + 3000, 0}, {x, y + 3000, 0}});
    }
    s.insert(inizio, archi);
    return s;
}

const std::string& File(bool archi) {
    struct File {
        std::string percorso;
        explicit File(bool archi)
            : percorso((std::filesystem::temp_directory_path() /
                        ("talvo_bench_archi-" + std::to_string(archi) + "-" +
                         std::to_string(::getpid()) + ".dxf"))
                           .string()) {
            const std::string testo =
                archi ? PiantaConArchi() : pianta_dxf::Generatore(false).Genera();
            std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
            f.write(testo.data(), static_cast<std::streamsize>(testo.size()));
            if (!f) throw std::runtime_error("cannot write " + percorso);
        }
        ~File() {
            std::error_code e;
            std::filesystem::remove(percorso, e);
        }
    };
    static const File piana(false), conArchi(true);
    return archi ? conArchi.percorso : piana.percorso;
}

std::size_t Vertici(TPaintVettoriale1& p) {
    std::size_t n = 0;
    for (const TEntitaRec& e : p.Modello().Molecole(0).front().Entita) n += e.Vertici.size();
    return n;
}

void Importazione(benchmark::State& state, bool archi) {
    const std::string& nome = File(archi);
    std::size_t vertici = 0;
    for (auto _ : state) {
        TPaintVettoriale1 p;
        const EsitoLetturaDXF esito = p.ImportaDXF(nome);
        if (!esito.Riuscita) throw std::runtime_error(esito.Messaggio);
        vertici = Vertici(p);
    }
    state.counters["vertici"] = static_cast<double>(vertici);
}

void ImportazionePianta(benchmark::State& state) {
    Importazione(state, false);
}
BENCHMARK(ImportazionePianta)->Unit(benchmark::kMillisecond);

void ImportazionePiantaConArchi(benchmark::State& state) {
    Importazione(state, true);
}
BENCHMARK(ImportazionePiantaConArchi)->Unit(benchmark::kMillisecond);

void Adattato(benchmark::State& state, bool archi) {
    TPaintVettoriale1 p;
    VistaVettoriale vista{p};
    vista.ImpostaFasce(platform::qt::PainterPool::FreeCores());
    const EsitoLetturaDXF esito = p.ImportaDXF(File(archi));
    if (!esito.Riuscita) throw std::runtime_error(esito.Messaggio);
    p.ImpostaSuperficie(&vista);
    p.ImpostaDimensioni(1600, 1000);
    p.SetMioMetaCaricato(true);
    p.Paint();
    for (auto _ : state) {
        p.SetScostaX(0);
        p.SetScostaY(0);
        p.FRiadatta = true;
        p.ImpostaZoomSenzaRidisegno(1);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
    state.counters["vertici"] = static_cast<double>(Vertici(p));
}

void RidisegnoImportatoAdattato(benchmark::State& state) {
    Adattato(state, false);
}
BENCHMARK(RidisegnoImportatoAdattato)->Unit(benchmark::kMillisecond)->UseRealTime();

void RidisegnoImportatoConArchiAdattato(benchmark::State& state) {
    Adattato(state, true);
}
BENCHMARK(RidisegnoImportatoConArchiAdattato)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first painting after the import, as the CAD window shows the plan it has just read:
// whatever the import left for it to build is built here.
void PrimaPittura(benchmark::State& state, bool archi) {
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<TPaintVettoriale1>();
        auto vista = std::make_unique<VistaVettoriale>(*p);
        vista->ImpostaFasce(platform::qt::PainterPool::FreeCores());
        const EsitoLetturaDXF esito = p->ImportaDXF(File(archi));
        if (!esito.Riuscita) throw std::runtime_error(esito.Messaggio);
        p->ImpostaSuperficie(vista.get());
        p->ImpostaDimensioni(1600, 1000);
        p->SetMioMetaCaricato(true);
        state.ResumeTiming();
        p->Paint();
        state.PauseTiming();
        vista.reset();
        p.reset();
        state.ResumeTiming();
    }
}

void PrimaPitturaImportato(benchmark::State& state) {
    PrimaPittura(state, false);
}
BENCHMARK(PrimaPitturaImportato)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void PrimaPitturaImportatoConArchi(benchmark::State& state) {
    PrimaPittura(state, true);
}
BENCHMARK(PrimaPitturaImportatoConArchi)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
