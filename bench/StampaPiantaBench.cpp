// The vector-drawing printer on a sheet whose layer 0 holds a generated floor plan of 200,000
// entities (the DXF benchmark's kinds and spread): the drawing printed into the page recording,
// then the page written to PDF, timed together and apart. The wait window counts its repaints.

#include "drawing_view/PiantaGenerata.h"
#include "platform/ReportRecorder.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/LptVettoriale.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kEntita = 200000;

QGuiApplication& Applicazione() {
    static int argc = 1;
    static char nome[] = "bench_stampa_pianta";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

class AttesaContata : public FinestraAttesa {
public:
    int ridisegni = 0;

protected:
    void MostraPercentuale(int) override { ++ridisegni; }
};

AttesaContata* attesa = nullptr;

// A printer whose model holds the floor plan, with options as the design defaults ship them.
std::unique_ptr<TLptVettoriale> Stampante(platform::Report& r) {
    TLptVettoriale::ImpostaFabbricaFinestraAttesa([] {
        auto a = std::make_unique<AttesaContata>();
        attesa = a.get();
        return a;
    });
    auto lpt = std::make_unique<TLptVettoriale>(r);
    lpt->Opzioni.ColoreSfondoPianta = 0xC0C0C0;
    PiantaGenerata::Genera(lpt->Modello(), kEntita);
    return lpt;
}

std::string FilePdf() {
    return (std::filesystem::temp_directory_path() / "bench_stampa_pianta.pdf").string();
}

void BM_StampaPiantaEPdf(benchmark::State& state) {
    Applicazione();
    const platform::qt::ReportQtMetrics metrics;
    // The model is generated once; every run prints it anew and writes the PDF.
    std::unique_ptr<platform::ReportRecorder> r =
        std::make_unique<platform::ReportRecorder>(metrics);
    std::unique_ptr<TLptVettoriale> lpt = Stampante(*r);
    std::size_t operazioni = 0;
    for (auto _ : state) {
        platform::ReportRecorder rec(metrics);
        rec.Start();
        lpt->Stampa(rec, 120, 120, 2360, 3300, 0, false, 0, false);
        rec.Finish();
        const platform::ReportDocument doc = rec.TakeDocument();
        operazioni = doc.pages.at(0).items.size();
        platform::qt::WriteReportPdf(doc, FilePdf());
    }
    state.counters["operazioni"] = static_cast<double>(operazioni);
    state.counters["ridisegni"] = attesa ? attesa->ridisegni : 0;
}
BENCHMARK(BM_StampaPiantaEPdf)->Unit(benchmark::kMillisecond);

void BM_StampaPiantaSoloRegistrazione(benchmark::State& state) {
    Applicazione();
    const platform::qt::ReportQtMetrics metrics;
    std::unique_ptr<platform::ReportRecorder> r =
        std::make_unique<platform::ReportRecorder>(metrics);
    std::unique_ptr<TLptVettoriale> lpt = Stampante(*r);
    for (auto _ : state) {
        platform::ReportRecorder rec(metrics);
        rec.Start();
        lpt->Stampa(rec, 120, 120, 2360, 3300, 0, false, 0, false);
        rec.Finish();
        benchmark::DoNotOptimize(rec.Document().pages.size());
    }
}
BENCHMARK(BM_StampaPiantaSoloRegistrazione)->Unit(benchmark::kMillisecond);

} // namespace
