// The painting control at 1600 x 1000 through the QPainter canvas, offscreen, on a generated
// floor plan of 200,000 entities in one molecule of layer 0 (the DXF benchmark's kinds and
// spread): a repaint at fit, a repaint zoomed 16 times about the centre, a pan by a tenth of
// the screen, and a hit test that finds nothing. The plain painting (every entity one call
// at a time) is measured alongside for comparison. The script painter (the CAD window's) paints
// the same plan at fit with its own renderer, as after a DXF import.

#include "drawing/view/VistaVettoriale.h"

#include "drawing/PaintVettoriale1.h"

#include "drawing_view/PiantaGenerata.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntita = 200000;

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

void Ridisegno(benchmark::State& state, double zoom, bool veloce) {
    Banco& b = B();
    b.controllo.PitturaVeloce = veloce;
    b.Ingrandisci(zoom);
    for (auto _ : state) b.controllo.Disegna(TPaintVettoriale::kTuttiLivelli);
    b.controllo.PitturaVeloce = true;
}

void RidisegnoAdattato(benchmark::State& state) {
    Ridisegno(state, 1, true);
}
BENCHMARK(RidisegnoAdattato)->Unit(benchmark::kMillisecond);

void RidisegnoAdattatoSemplice(benchmark::State& state) {
    Ridisegno(state, 1, false);
}
BENCHMARK(RidisegnoAdattatoSemplice)->Unit(benchmark::kMillisecond);

void RidisegnoZoom16(benchmark::State& state) {
    Ridisegno(state, 16, true);
}
BENCHMARK(RidisegnoZoom16)->Unit(benchmark::kMillisecond);

void RidisegnoZoom16Semplice(benchmark::State& state) {
    Ridisegno(state, 16, false);
}
BENCHMARK(RidisegnoZoom16Semplice)->Unit(benchmark::kMillisecond);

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
BENCHMARK(PanDecimo)->Unit(benchmark::kMillisecond);

void CercaElementoVuoto(benchmark::State& state) {
    Banco& b = B();
    b.Adatta();
    for (auto _ : state) benchmark::DoNotOptimize(b.controllo.CercaElemento(800, 500, 0));
}
BENCHMARK(CercaElementoVuoto)->Unit(benchmark::kMicrosecond);

// The script painter's painting at fit of the whole plan, its refit included.
void RidisegnoCopioneAdattato(benchmark::State& state) {
    static TPaintVettoriale1 pittore;
    static VistaVettoriale vista{pittore};
    static const bool pronto = [] {
        PiantaGenerata::Genera(pittore.Modello(), kEntita);
        pittore.ImpostaSuperficie(&vista);
        pittore.ImpostaDimensioni(1600, 1000);
        pittore.SetMioMetaCaricato(true);
        pittore.Paint();
        return true;
    }();
    benchmark::DoNotOptimize(pronto);
    for (auto _ : state) {
        pittore.FRiadatta = true;
        pittore.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
}
BENCHMARK(RidisegnoCopioneAdattato)->Unit(benchmark::kMillisecond);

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
