// The manifold report with the materials list of the 1,000-manifold plant of bench_ricalcola,
// calculated first: the work file with the bill builder's report mode for every manifold,
// then the pages composed into the recording (one manifold a page). The PDF writing of those
// pages is timed apart.

#include "ImpiantoBench.h"
#include "calc/Ricalcola.h"
#include "materials/CatalogoSorgente.h"
#include "model/AltroMatSorgente.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/StampaCollettori.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string Sorgente(const std::string& nome) {
    const auto b = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome);
    return {b.begin(), b.end()};
}

// The plant calculated, with the catalogue and the other-materials archives the bill reads.
void Prepara() {
    static bool pronto = false;
    if (pronto) return;
    bench::Prepara();
    const std::string archivi = DriveTvl->DIR_ARCHIVI;
    for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t) {
        const std::string nome = "ALTRIMAT." + std::string(SigleArchiviAltriMat[t]);
        std::vector<std::uint8_t> file;
        for (const RecAltroMat& r : LeggiSorgenteAltriMat(t, Sorgente(nome + ".txt"))) {
            const auto b = r.ToBytes().vector();
            file.insert(file.end(), b.begin(), b.end());
        }
        platform::WriteFileAtomic(archivi + nome, file);
    }
    ScriviCatalogo(CompilaCatalogo(LeggiSorgenteCatalogo(Sorgente("CATALOGO.txt"))), archivi);
    ImpiantoCorrente = 1;
    RicalcolaTutto();
    Schema->TipoSelezione = TC_SCHEMA_BASE::SelezioneNessuna;
    ConfigurLpt->StampaGenerali.ElencoMateriali = 1;
    pronto = true;
}

// The menu's manifold entry with the materials list, composed into a recording.
platform::ReportDocument Componi(const platform::ReportMetrics& metrics) {
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    StampaCollettori::Stampa(r, false, false, true);
    r.Finish();
    return r.TakeDocument();
}

QGuiApplication& Applicazione() {
    static int argc = 1;
    static char nome[] = "bench_collettori";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_ComponiCollettoriConMateriali(benchmark::State& state) {
    Applicazione();
    Prepara();
    const platform::qt::ReportQtMetrics metrics;
    std::size_t pagine = 0;
    for (auto _ : state) pagine = Componi(metrics).pages.size();
    state.counters["pagine"] = static_cast<double>(pagine);
}
BENCHMARK(BM_ComponiCollettoriConMateriali)->Unit(benchmark::kMillisecond);

void BM_ScriviPdfCollettori(benchmark::State& state) {
    Applicazione();
    Prepara();
    const platform::qt::ReportQtMetrics metrics;
    const platform::ReportDocument documento = Componi(metrics);
    const std::string pdf = DriveTvl->DIR_TEMP + "collettori.pdf";
    for (auto _ : state) platform::qt::WriteReportPdf(documento, pdf);
    state.counters["pagine"] = static_cast<double>(documento.pages.size());
}
BENCHMARK(BM_ScriviPdfCollettori)->Unit(benchmark::kMillisecond);

} // namespace
