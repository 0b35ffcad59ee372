#pragma once
// The print menu's state and print driver: everything of the menu that is not a window.
//
// While the menu is open the global DlgStampa names it; the report writers take from it the
// fonts, pens and brushes (ImpostaFont, ImpostaPenna, ImpostaPennello), the working copies of
// the print options (Opzioni, FontLinee) and the place where the page body starts (XCorpo,
// YCorpo) with the shade of the boxed cells (Retino).
//
// A run goes to one of three routes: the printer (the pages are recorded, then replayed on the
// printer, which applies the page range and the copies), an RTF file in the jobs directory, or
// the page file "TEMP.RPP" in DIR_TEMP that the preview shows. The page furniture is drawn at
// the end of every recorded page; RTF has none.
//
// Split by concern: DlgStampa.cpp (opening, choices, services, storing, the run),
// DlgStampaCorpo.cpp (the report bodies and the project report), ArredoPagina.cpp (footer line
// and the furniture of every page).

#include "model/ConfigurLpt.h"
#include "platform/Report.h"
#include "reports/MaschereData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class UscitaStampante;
class T_DISTINTA;

class TformDlgStampa {
public:
    // Report kinds, the entries of the menu.
    static constexpr std::uint16_t VoceCatalogo = 0;
    static constexpr std::uint16_t VoceArchivi = 1;
    static constexpr std::uint16_t VoceRiepilogo = 2;
    static constexpr std::uint16_t VoceCollettori = 3;
    static constexpr std::uint16_t VoceDistinta = 4;
    static constexpr std::uint16_t VoceRelazione = 5;
    // Items of the project-report composition list, in list order.
    enum Composizione {
        PresentazioneNote,
        TuttiImpianti,
        RiepilogoImpianto,
        CollettoriDerivazioni,
        DistintaMateriali,
        MaterialiSingoloCollettore,
        DistintaGlobale,
        Schema2DPerCollettore,
        Schema2DPerTavola,
        NumeroVociComposizione
    };
    // Output routes.
    static constexpr std::int32_t PercorsoStampante = 0;
    static constexpr std::int32_t PercorsoRtf = 1;
    static constexpr std::int32_t PercorsoAnteprima = 2;
    static constexpr std::int32_t AltezzaPiedeFissa = 54;
    // A print on the printer route that found no printer: what was not done, and the way to a
    // PDF file, which the printer set-up offers on a desktop without print queues.
    static constexpr const char* MessaggioSenzaStampante =
        "Nessuna stampante installata: la stampa non è stata eseguita.\r\r"
        "Per ottenere un file PDF: nel menù di stampa premere \"Imposta\", scegliere come "
        "stampante \"Stampa su file (PDF)\", indicare il nome del file e chiudere quella "
        "finestra con \"Stampa\"; poi ripetere la stampa.";

    // The menu's choices outside the print options, as its controls hold them.
    struct Scelte {
        std::array<std::uint8_t, NumeroVociComposizione> Composizione{};
        std::uint8_t ColonnaNumeroRiga = 0;
        std::uint8_t ColonnaCodice = 0;
        std::uint8_t ColonnaCostoUnitario = 0;
        std::uint8_t ColonnaCostoTotale = 0;
        int Orientamento = -1; // -1 no entry chosen, 0 portrait, 1 landscape
        std::int32_t Percorso = 0;
        std::uint16_t Collettore = 0; // 0 all manifolds, 1 only the current one
        std::uint8_t ElencoMateriali = 0;
        std::uint8_t CostoTotaleGenerale = 0;
        bool CelleCostoVuote = false;
        int DoveSchema = -1; // -1 no entry chosen
    };

    // Opens on the global print configuration, job and settings; texts are measured with
    // metrics, which must outlive the menu. The menu stands on entry voce (above 5: the last).
    TformDlgStampa(const platform::ReportMetrics& metrics, int voce);
    ~TformDlgStampa();
    TformDlgStampa(const TformDlgStampa&) = delete;
    TformDlgStampa& operator=(const TformDlgStampa&) = delete;

    // --- State read and set by the report writers ---
    std::uint16_t VoceMenu = 0;
    std::int32_t AltezzaIntestazione = 0;
    std::int32_t AltezzaPiede = 0;
    double XCorpo = 0;
    double YCorpo = 0;
    std::uint8_t Retino = 0;
    DatiOpzioniStampa Opzioni;
    DatiFontLinee FontLinee;
    DatiStampaGenerali Generali;
    // Footer state, built at every page set-up.
    std::string RigaPiede;
    bool LogoPiede = false;
    bool PaginaDi = false;
    std::optional<platform::Picture> BitmapLogo;
    std::int32_t ScostamentoLogo = 0;

    Scelte Menu;
    // Set by every run whose output was made; EseguiMenuStampa's result comes from it.
    bool Eseguito = false;
    // The moment the footer's date and time macros print; the present at every run unless a
    // test fixes it.
    std::optional<DataOra> MomentoFisso;

    // --- Services of the report writers ---
    void ImpostaFont(platform::Report& r, const FontStampa& font) const;
    void FontNormale(platform::Report& r) const;
    void FontTitolo(platform::Report& r) const;
    void ImpostaPenna(platform::Report& r, std::int32_t colore, std::int32_t spessore) const;
    void ImpostaPennello(platform::Report& r, std::int32_t colore, std::uint8_t stile) const;

    // --- The menu ---
    // Whether the body of a kind, or of a composition item, is part of the program.
    static bool VoceDisponibile(std::uint16_t voce);
    static bool ComposizioneDisponibile(int voce);
    // The selected element of the working window's schematic is a manifold.
    static bool SelezioneComponente();
    // The job's page-head text on one line, each line break shown as " -".
    static std::string TestoIntestazione();
    // The page range and copies lines, with whether each is in force (bold) or not (struck).
    std::pair<std::string, bool> TestoIntervallo() const;
    std::pair<std::string, bool> TestoCopie() const;

    // Stores the choices: the working options and fonts as blocks 2 and 3, the menu's own
    // fields of block 1, the job's and the defaults' choices, the setting in memory.
    void SalvaOpzioni();
    // SalvaOpzioni, then the print configuration and the design defaults are written.
    void Default();
    // 0 a valid project-report composition, 1 single-manifold materials without manifolds,
    // 2 all plants without any later section in a job of several plants, 3 the manifolds'
    // plan drawings without the manifolds in a two-pipe job: the manifold report prints them,
    // so alone they would print nothing.
    int VerificaComposizione() const;
    // Whether a later section follows section 1 (presentation), 2 (plant summary) or 3
    // (manifolds) of the project report.
    bool AltreSezioni(int sezione, bool more) const;

    // "&Conferma": stores the choices, checks the composition (its message and nothing else
    // when invalid), runs the stored route. The printer route prints through stampante.
    // True when the run made its output.
    bool Conferma(UscitaStampante& stampante);
    // Called when a run starts, and at the end of every recorded page with its number.
    std::function<void()> InizioStampa;
    std::function<void(int pagina)> PaginaStampata;

    // --- Steps of a run (public for the tests) ---
    void ImpostaPagina(platform::Report& r, const UscitaStampante* stampante);
    void CostruisciPiede(const DataOra& momento);
    void FinePagina(platform::Report& r);
    void Corpo(platform::Report& r);
    void StampaDistinta(platform::Report& r, bool more, bool globale, bool relazione = false);
    void StampaCollettori(platform::Report& r, bool more, bool relazione);
    void RelazioneProgetto(platform::Report& r);
    // The stored flag of a composition item whose body exists; the global bill counts as off
    // in a job of one plant.
    bool Voce(int voce) const;
    // Copies after the stored value, at least 1, and 1 on a printer of one copy.
    int Copie(const UscitaStampante* stampante) const;

    // File names of the routes.
    static std::string FileRtf();
    static std::string FilePagine();

private:
    bool Esegui(UscitaStampante& stampante);
    // True, after saying so, when the run put nothing on its only page.
    static bool NienteDaStampare(const platform::Report& r);
    void PreparaReport(platform::Report& r, const UscitaStampante* stampante);

    const platform::ReportMetrics& metrics_;
    std::optional<platform::Picture> sfondo_;
    std::optional<platform::Picture> logo_;
    std::uint16_t copieStampante_ = 1;
};

// The print menu while it is open, else null.
extern TformDlgStampa* DlgStampa;
