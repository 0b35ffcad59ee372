// The project report in its default composition (presentation and notes, plant summary,
// manifolds with their materials, plant bill) of the 1,000-manifold plant of bench_ricalcola,
// calculated first: the composition into the recording, and the whole run to PDF.

#include "ImpiantoBench.h"
#include "calc/Ricalcola.h"
#include "materials/CatalogoSorgente.h"
#include "materials/Distinta.h"
#include "model/AltroMatSorgente.h"
#include "model/ConfigurLpt.h"
#include "model/CorpoCSSorgente.h"
#include "model/DriveTvl.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaCollettori.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The bytes read are copied one for one into the string, so the parsers called on it see the text
// with its line endings as the read returned them.
std::string Sorgente(const std::string& nome) {
    const auto b = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome);
    return {b.begin(), b.end()};
}

// Runs its work once per process, so the benchmarks can both call it and share one plant. The flag
// is raised only at the end: a preparation that throws is started again by the next call.
void Prepara() {
    static bool pronto = false;
    if (pronto) return;
    bench::Prepara();
    const std::string archivi = DriveTvl->DIR_ARCHIVI;
    // Each archive is the plain concatenation of its records' bytes in source order, with nothing
    // between or before them. A type whose source holds no records still gets an empty file.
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
    platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT",
                              std::string("Note del progetto.\r\n"));
    // The plant is chosen before the calculation, and it is the same number 1 whose bill file the
    // composition removes.
    ImpiantoCorrente = 1;
    RicalcolaTutto();
    Schema->TipoSelezione = TC_SCHEMA_BASE::SelezioneNessuna;
    // The assignment replaces the whole set of writers, so the manifold report must be registered
    // after it or its entry would be overwritten.
    Scrittori() = ScrittoriDelProgramma();
    StampaCollettori::Registra(Scrittori());
    // The default composition.
    DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    g.PresentazioneNote = 1;
    g.TuttiImpianti = 0;
    g.RiepilogoImpianto = 1;
    g.CollettoriDerivazioni = 1;
    g.DistintaMateriali = 1;
    g.MaterialiSingoloCollettore = 1;
    g.DistintaGlobale = 0;
    g.Schema2DPerCollettore = 0;
    g.Schema2DPerTavola = 0;
    pronto = true;
}

// Composes one report from start to finish. The dialog is declared before the recorder because the
// page-end handler holds a reference to it, and the handler is set before Start so that it is in
// place for the first page.
platform::ReportDocument Componi(const platform::ReportMetrics& metrics) {
    // The plant's bill is built by the run when its file is missing, as after a change.
    platform::RemoveFile(NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, 1));
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    return r.TakeDocument();
}

// Qt keeps references to argc and argv for the application's lifetime, hence the statics. The
// platform variable is read at construction, so it is set first, and only when the environment
// gives none.
QGuiApplication& Applicazione() {
    static int argc = 1;
    static char nome[] = "bench_relazione";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// The application must exist before the font metrics are built. Setup stays outside the timed
// loop; the page counter comes from the last iteration.
void BM_ComponiRelazione(benchmark::State& state) {
    Applicazione();
    Prepara();
    const platform::qt::ReportQtMetrics metrics;
    std::size_t pagine = 0;
    for (auto _ : state) pagine = Componi(metrics).pages.size();
    state.counters["pagine"] = static_cast<double>(pagine);
}
BENCHMARK(BM_ComponiRelazione)->Unit(benchmark::kMillisecond);

// Each iteration composes the report again and writes it over the same file, so the time covers
// both steps.
void BM_RelazioneInPdf(benchmark::State& state) {
    Applicazione();
    Prepara();
    const platform::qt::ReportQtMetrics metrics;
    const std::string pdf = DriveTvl->DIR_TEMP + "relazione.pdf";
    std::size_t pagine = 0;
    for (auto _ : state) {
        const platform::ReportDocument documento = Componi(metrics);
        platform::qt::WriteReportPdf(documento, pdf);
        pagine = documento.pages.size();
    }
    state.counters["pagine"] = static_cast<double>(pagine);
}
BENCHMARK(BM_RelazioneInPdf)->Unit(benchmark::kMillisecond);

} // namespace
