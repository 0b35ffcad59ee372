// The painting control at 1600 x 1000 through its widget, offscreen, on a generated floor plan
// of 200,000 entities in one molecule of layer 0 (the DXF benchmark's kinds and spread): a
// repaint at fit, a repaint zoomed 16 times about the centre, a pan by a tenth of the screen,
// and a hit test that finds nothing. Times are wall-clock; CPU is the whole process's, every
// painter thread included. Each painting is measured three ways: the fast painting in as many
// bands as the process has cores, the same in one band on this thread alone, and the exact
// painting (every entity one QPainter call at a time, no level of detail). The script painter
// (the CAD window's) paints the same plan at fit, and the DXF benchmark's plan imported
// from its file, at fit, and at the first fit after its import.

#include "drawing/view/VistaVettoriale.h"

#include "drawing/PaintVettoriale1.h"
#include "platform/qt/PainterPool.h"

#include "PiantaDxf.h"
#include "drawing_view/PiantaGenerata.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kEntita = 200000;

enum class Modo { Veloce, UnaFascia, Esatto };

// The widget's painting of the control, as the mode asks.
void Prepara(VistaVettoriale& vista, TPaintVettoriale& controllo, Modo modo) {
    vista.ImpostaFasce(modo == Modo::UnaFascia ? 1 : platform::qt::PainterPool::FreeCores());
    controllo.PitturaVeloce = modo != Modo::Esatto;
}

struct Banco {
    TPaintVettoriale controllo;
    VistaVettoriale vista{controllo};

    Banco() {
        PiantaGenerata::Genera(controllo.Modello(), kEntita);
        controllo.ImpostaDimensioni(1600, 1000);
        controllo.SetMioMetaCaricato(true);
        controllo.Paint();
    }
    void Adatta() {
        controllo.SetScostaX(0);
        controllo.SetScostaY(0);
        controllo.FRiadatta = true;
        controllo.ImpostaZoomSenzaRidisegno(1);
        controllo.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
    void Ingrandisci(double fattore) {
        Adatta();
        controllo.ImpostaZoomSenzaRidisegno(controllo.Zoom() * fattore);
        controllo.FScalaFissa = true;
        controllo.Disegna(TPaintVettoriale::kTuttiLivelli);
        controllo.FScalaFissa = false;
    }
};

Banco& B() {
    static Banco banco;
    return banco;
}

void Ridisegno(benchmark::State& state, double zoom, Modo modo) {
    Banco& b = B();
    Prepara(b.vista, b.controllo, modo);
    b.Ingrandisci(zoom);
    for (auto _ : state) b.controllo.Disegna(TPaintVettoriale::kTuttiLivelli);
    Prepara(b.vista, b.controllo, Modo::Veloce);
}

#define PITTURA(nome)                                                                              \
    BENCHMARK(nome)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()

void RidisegnoAdattato(benchmark::State& state) {
    Ridisegno(state, 1, Modo::Veloce);
}
PITTURA(RidisegnoAdattato);

void RidisegnoAdattatoUnaFascia(benchmark::State& state) {
    Ridisegno(state, 1, Modo::UnaFascia);
}
PITTURA(RidisegnoAdattatoUnaFascia);

void RidisegnoAdattatoEsatto(benchmark::State& state) {
    Ridisegno(state, 1, Modo::Esatto);
}
PITTURA(RidisegnoAdattatoEsatto);

void RidisegnoZoom16(benchmark::State& state) {
    Ridisegno(state, 16, Modo::Veloce);
}
PITTURA(RidisegnoZoom16);

void RidisegnoZoom16UnaFascia(benchmark::State& state) {
    Ridisegno(state, 16, Modo::UnaFascia);
}
PITTURA(RidisegnoZoom16UnaFascia);

void RidisegnoZoom16Esatto(benchmark::State& state) {
    Ridisegno(state, 16, Modo::Esatto);
}
PITTURA(RidisegnoZoom16Esatto);

// A tenth of the screen to the right, then back, at fit.
void PanDecimo(benchmark::State& state) {
    Banco& b = B();
    b.Adatta();
    int verso = 1;
    for (auto _ : state) {
        b.controllo.SpostaVista(160 * verso, 0);
        verso = -verso;
    }
}
PITTURA(PanDecimo);

void CercaElementoVuoto(benchmark::State& state) {
    Banco& b = B();
    b.Adatta();
    for (auto _ : state) benchmark::DoNotOptimize(b.controllo.CercaElemento(800, 500, 0));
}
BENCHMARK(CercaElementoVuoto)->Unit(benchmark::kMicrosecond);

// The script painter's painting at fit of a whole plan, its refit included.
struct Copione {
    TPaintVettoriale1 pittore;
    VistaVettoriale vista{pittore};

    void Mostra() {
        pittore.ImpostaSuperficie(&vista);
        pittore.ImpostaDimensioni(1600, 1000);
        pittore.SetMioMetaCaricato(true);
        pittore.Paint();
    }
    // As the CAD window's whole view: no pan, a refit at zoom 1.
    void Adatta(benchmark::State& state, Modo modo) {
        Prepara(vista, pittore, modo);
        for (auto _ : state) {
            pittore.SetScostaX(0);
            pittore.SetScostaY(0);
            pittore.FRiadatta = true;
            pittore.ImpostaZoomSenzaRidisegno(1);
            pittore.Disegna(TPaintVettoriale::kTuttiLivelli);
        }
        Prepara(vista, pittore, Modo::Veloce);
    }
};

Copione& Generato() {
    static Copione c;
    static const bool pronto = [] {
        PiantaGenerata::Genera(c.pittore.Modello(), kEntita);
        c.Mostra();
        return true;
    }();
    benchmark::DoNotOptimize(pronto);
    return c;
}

void RidisegnoCopioneAdattato(benchmark::State& state) {
    Generato().Adatta(state, Modo::Veloce);
}
PITTURA(RidisegnoCopioneAdattato);

void RidisegnoCopioneAdattatoEsatto(benchmark::State& state) {
    Generato().Adatta(state, Modo::Esatto);
}
PITTURA(RidisegnoCopioneAdattatoEsatto);

// The CAD window's plan as its DXF import leaves it.
Copione& Importato() {
    static Copione c;
    static const bool pronto = [] {
        const EsitoLetturaDXF esito = c.pittore.ImportaDXF(pianta_dxf::FilePianta(false));
        if (!esito.Riuscita) throw std::runtime_error(esito.Messaggio);
        c.Mostra();
        return true;
    }();
    benchmark::DoNotOptimize(pronto);
    return c;
}

void RidisegnoCopioneImportato(benchmark::State& state) {
    Importato().Adatta(state, Modo::Veloce);
}
PITTURA(RidisegnoCopioneImportato);

void RidisegnoCopioneImportatoUnaFascia(benchmark::State& state) {
    Importato().Adatta(state, Modo::UnaFascia);
}
PITTURA(RidisegnoCopioneImportatoUnaFascia);

void RidisegnoCopioneImportatoEsatto(benchmark::State& state) {
    Importato().Adatta(state, Modo::Esatto);
}
PITTURA(RidisegnoCopioneImportatoEsatto);

// The CAD window's first fit after the import, as the user meets it: the window shown before,
// the plan imported (not timed), then the whole view at zoom 1. Whatever the import leaves for
// the first painting to build shows here, against RidisegnoCopioneImportato.
void PrimoAdattamento(benchmark::State& state, Modo modo) {
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Copione>();
        Prepara(c->vista, c->pittore, modo);
        c->Mostra();
        const EsitoLetturaDXF esito = c->pittore.ImportaDXF(pianta_dxf::FilePianta(false));
        if (!esito.Riuscita) throw std::runtime_error(esito.Messaggio);
        state.ResumeTiming();
        c->pittore.SetScostaX(0);
        c->pittore.SetScostaY(0);
        c->pittore.FRiadatta = true;
        c->pittore.ImpostaZoomSenzaRidisegno(1);
        c->pittore.Disegna(TPaintVettoriale::kTuttiLivelli);
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}

// A few imports of the whole plan each, of a fraction of a second.
void PrimoRidisegnoCopioneImportato(benchmark::State& state) {
    PrimoAdattamento(state, Modo::Veloce);
}
PITTURA(PrimoRidisegnoCopioneImportato)->Iterations(5);

void PrimoRidisegnoCopioneImportatoUnaFascia(benchmark::State& state) {
    PrimoAdattamento(state, Modo::UnaFascia);
}
PITTURA(PrimoRidisegnoCopioneImportatoUnaFascia)->Iterations(5);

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
