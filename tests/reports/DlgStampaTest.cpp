// The print driver without windows: stored choices, the composition rules, the project report's
// sections with stand-in bodies, the routes and their failures.

#include "Stampa.h"

#include "materials/LavoroDistinta.h"

#include "materials/Distinta.h"
#include "model/Configurazioni.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/ReportPageFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records a non-fatal failure, so the test runs on after it. Percorsi hands this function to its
// scripted messages as their failure callback.
void Fallisci(const std::string& s) {
    ADD_FAILURE() << s;
}

using Dlg = TformDlgStampa;

// Out-of-range input is treated in two ways: menu entry 9 is cut to the last entry, 5, while a
// stored orientation of 7 becomes -1. The stored route 2 is valid and comes through unchanged.
TEST_F(StampaProva, OpensOnTheStoredChoicesAndClampsTheEntry) {
    ConfigurLpt->StampaGenerali.OrientamentoDistinta = 7;
    ConfigurLpt->StampaGenerali.Uscita = 2;
    TformDlgStampa dlg(metrics, 9);
    // The global pointer refers to the open dialog. Bodies depend on it: the RTF test reads the
    // draft option through DlgStampa during the run.
    EXPECT_EQ(DlgStampa, &dlg);
    EXPECT_EQ(dlg.VoceMenu, 5);
    EXPECT_EQ(dlg.Menu.Orientamento, -1);
    EXPECT_EQ(dlg.Menu.Percorso, 2);
    EXPECT_EQ(dlg.Menu.Composizione, (std::array<std::uint8_t, 9>{1, 0, 1, 1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(TformDlgStampa(metrics, 1).VoceMenu, 1);
}

// The bool beside each text tells whether a choice is in force. The fresh dialog gives the bare
// label with false; a range or a copy count puts the numbers in and turns it to true. A line break
// in the heading becomes " -", which keeps it on one menu line.
TEST_F(StampaProva, MenuLinesOfHeadRangeAndCopies) {
    Edificio->DatiEdificio.Intestazione = "Riga 1\r\nRiga 2";
    TformDlgStampa dlg(metrics, 0);
    EXPECT_EQ(TformDlgStampa::TestoIntestazione(), "Riga 1 -Riga 2");
    EXPECT_EQ(dlg.TestoIntervallo(), std::make_pair(std::string("Da Pag. a Pag."), false));
    EXPECT_EQ(dlg.TestoCopie(), std::make_pair(std::string("Nr. copie"), false));
    dlg.Opzioni.Pagine = 1;
    dlg.Opzioni.DaPagina = 2;
    dlg.Opzioni.APagina = 4;
    dlg.Opzioni.NumeroCopie = 3;
    // The missing space before "a pag." belongs to the expected text.
    EXPECT_EQ(dlg.TestoIntervallo(), std::make_pair(std::string("Da pag. 2a pag. 4"), true));
    EXPECT_EQ(dlg.TestoCopie(), std::make_pair(std::string("Nr. copie: 3"), true));
}

// The file is read back as raw bytes, so the layout itself is pinned down. A round trip alone
// would not notice two fields that had both moved.
TEST_F(StampaProva, SalvaOpzioniWritesTheMenuFieldsAtTheirOffsets) {
    TformDlgStampa dlg(metrics, 4);
    // The header dialog's "Default" stored new default texts while the menu was open.
    ConfigurLpt->StampaGenerali.Intestazione = "Nuova testata";
    ConfigurLpt->StampaGenerali.PiePagina = "Nuovo piede";
    dlg.Menu.Composizione = {0, 1, 0, 1, 0, 1, 1, 0, 1};
    dlg.Menu.ColonnaNumeroRiga = 0;
    dlg.Menu.ColonnaCodice = 1;
    dlg.Menu.ColonnaCostoUnitario = 0;
    dlg.Menu.ColonnaCostoTotale = 1;
    dlg.Menu.Orientamento = 1;
    dlg.Menu.Percorso = 2;
    dlg.Menu.Collettore = 1;
    dlg.Menu.ElencoMateriali = 0;
    dlg.Menu.CostoTotaleGenerale = 1;
    dlg.Menu.CelleCostoVuote = true;
    dlg.Menu.DoveSchema = 2;
    dlg.Opzioni.NumeroCopie = 4;
    dlg.FontLinee.TipoCornice = 2;
    dlg.Default();

    const std::vector<std::uint8_t> f = albero.LeggiBytes("Archivi/TALVO.PRN");
    ASSERT_EQ(f.size(), 5001u);
    // Ten bytes for nine composition choices: one further flag, 1 here, lies inside the run of
    // three ones. The stored block is therefore not a plain copy of Composizione.
    const std::vector<std::uint8_t> flags(f.begin() + 792, f.begin() + 802);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 0, 1, 0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(f[788], 2);
    EXPECT_EQ(f[806], 1);
    EXPECT_EQ(f[807], 0);
    EXPECT_EQ(f[808], 0);
    EXPECT_EQ(f[872], 0);
    EXPECT_EQ(f[873], 1);
    EXPECT_EQ(f[877], 0);
    EXPECT_EQ(f[878], 1);
    EXPECT_EQ(f[879], 1);
    // The default texts stay as the header dialog left them.
    EXPECT_EQ(f[276], 13);
    // A length byte precedes the characters: 13 at 276, then the text from 277 to 289. The
    // footer's length stands at 276 + 256 = 532, so each text has a slot of 256 bytes whatever its
    // length.
    EXPECT_EQ(std::string(f.begin() + 277, f.begin() + 290), "Nuova testata");
    EXPECT_EQ(f[532], 11);
    // Block 2 at 880: copies at 14; block 3 at 1728: frame kind at 3236.
    EXPECT_EQ(f[880 + 14], 4);
    EXPECT_EQ(f[1728 + 3236], 2);
    // The grand total choice goes to the job and to the configuration as well as the print
    // settings, so all of these must change together.
    EXPECT_EQ(Edificio->DatiEdificio.CostoTotaleGenerale, 1);
    EXPECT_EQ(Configurazioni->Dati.CostoTotaleGenerale, 1);
    EXPECT_EQ(Configurazioni->Dati.DoveSchemaImpianto, 2);
    EXPECT_TRUE(DriveTvl->CelleCostoVuote);

    // The choices survive a restart that keeps the files.
    albero.ScriviTvl("[Varie]\r\nDefault=0\r\n");
    Riavvia();
    TformDlgStampa dopo(metrics, 4);
    EXPECT_EQ(dopo.Menu.Composizione, (std::array<std::uint8_t, 9>{0, 1, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(dopo.Menu.Orientamento, 1);
    EXPECT_EQ(dopo.Opzioni.NumeroCopie, 4);
    EXPECT_EQ(Configurazioni->Dati.DoveSchemaImpianto, 2);
}

// An entry is offered only when a body that can print it is registered. With none registered, all
// six kinds are unavailable.
TEST_F(StampaProva, KindsAndItemsAreAvailableWithTheirBodies) {
    for (std::uint16_t v = 0; v <= 5; ++v) EXPECT_FALSE(Dlg::VoceDisponibile(v)) << v;
    // One body opens two kinds: the bill itself and the project report, which contains bills.
    Scrittori().Distinta = [](platform::Report&, T_DISTINTA&, bool) {};
    EXPECT_TRUE(Dlg::VoceDisponibile(Dlg::VoceDistinta));
    EXPECT_TRUE(Dlg::VoceDisponibile(Dlg::VoceRelazione));
    EXPECT_TRUE(Dlg::ComposizioneDisponibile(Dlg::DistintaGlobale));
    EXPECT_FALSE(Dlg::ComposizioneDisponibile(Dlg::PresentazioneNote));
    // The ring body alone does not open the manifold kind while the job is of another type. It
    // counts once TipoImpianto is 1.
    Scrittori().CollettoriAnello = [](platform::Report&, bool, bool, bool) {};
    EXPECT_FALSE(Dlg::VoceDisponibile(Dlg::VoceCollettori));
    Edificio->DatiEdificio.TipoImpianto = 1;
    EXPECT_TRUE(Dlg::VoceDisponibile(Dlg::VoceCollettori));
}

// VerificaComposizione returns 0 for a valid choice, or the number of the broken rule, from 1 to
// 3. The flags count from 0: 1 is all plants, 3 the manifolds, 5 the single-manifold materials, 6
// the global bill, 7 the manifold drawings and 8 the sheets.
TEST_F(StampaProva, CompositionRules) {
    Impianti(2);
    ScrittoriRegistrati();
    TformDlgStampa dlg(metrics, 5);
    struct Caso {
        std::vector<int> flags;
        int atteso;
    };
    // The first row is the default composition. The second differs from it only in flag 3, and
    // that alone breaks rule 1, because flag 5 is still set.
    const Caso casi[] = {
        {{1, 0, 1, 1, 1, 1, 0, 1, 0}, 0},
        {{1, 0, 1, 0, 1, 1, 0, 1, 0}, 1}, // single-manifold materials without manifolds
        {{1, 1, 0, 0, 0, 0, 0, 1, 1}, 2}, // all plants, only the sheets after it
        {{1, 1, 0, 0, 0, 0, 1, 0, 0}, 0},
        {{1, 0, 0, 0, 0, 0, 0, 0, 1}, 0}, // one pass: no later section needed
    };
    // The table is taken by reference to its array type, so the range loop knows its length; the
    // two tables have five and four rows.
    const auto verifica = [&dlg](const auto& tabella) {
        for (const Caso& c : tabella) {
            Composizione(dlg, c.flags);
            EXPECT_EQ(dlg.VerificaComposizione(), c.atteso);
        }
    };
    verifica(casi);
    // In a job of one plant "Tutti gli impianti" alone is valid.
    Edificio->DatiEdificio.ContaImpianti = 1;
    // The same flags gave 2 above with two plants. They also have flag 7 without flag 3, which
    // passes here because no drawings body is registered yet.
    Composizione(dlg, {1, 1, 0, 0, 0, 0, 0, 1, 1});
    EXPECT_EQ(dlg.VerificaComposizione(), 0);

    // The manifolds' plan drawings print with the manifold report: without it, in a two-pipe
    // job, they would print nothing. Ring manifolds have no drawings to ask for.
    Scrittori().DisegniCollettori = [](platform::Report&, bool) {};
    const Caso disegni[] = {
        {{1, 0, 1, 1, 1, 1, 0, 1, 0}, 0},
        {{1, 0, 1, 0, 1, 0, 0, 1, 0}, 3},
        {{0, 0, 0, 0, 0, 0, 0, 1, 1}, 3},
        {{1, 0, 1, 0, 1, 1, 0, 1, 0}, 1}, // the materials' rule comes first
    };
    verifica(disegni);
    Edificio->DatiEdificio.TipoImpianto = 1;
    // These flags returned 3 in the second row just above; only the plant type has changed.
    Composizione(dlg, {1, 0, 1, 0, 1, 0, 0, 1, 0});
    EXPECT_EQ(dlg.VerificaComposizione(), 0);
}

// The second argument stands for further plants to come. It matters for sections 1 to 3, which
// repeat for each plant, but not for section 4, which comes after the plant loop.
TEST_F(StampaProva, AltreSezioniCountsTheLaterSections) {
    Impianti(2);
    ScrittoriRegistrati();
    TformDlgStampa dlg(metrics, 5);
    Composizione(dlg, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int s : {1, 2, 3}) {
        EXPECT_FALSE(dlg.AltreSezioni(s, false)) << s;
        EXPECT_TRUE(dlg.AltreSezioni(s, true)) << s;
    }
    EXPECT_FALSE(dlg.AltreSezioni(4, true));
    Composizione(dlg, {1, 0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(dlg.AltreSezioni(1, false));
    EXPECT_FALSE(dlg.AltreSezioni(2, false));
    // The global bill, flag 6, still follows the last per-plant section, so section 3 is not the
    // end.
    Composizione(dlg, {1, 0, 0, 0, 0, 0, 1, 0, 0});
    EXPECT_TRUE(dlg.AltreSezioni(3, false));
}

class RelazioneProva : public StampaProva {
protected:
    std::vector<std::string> Esegui(std::vector<int> flags) {
        // Emptied on each call, because a test may run several reports and compare each one by
        // itself.
        log.clear();
        TformDlgStampa dlg(metrics, 5);
        Composizione(dlg, std::move(flags));
        platform::ReportRecorder r(metrics);
        dlg.RelazioneProgetto(r);
        return log;
    }
};

// In the log the digit is the plant, with 0 for the global bill, and M marks single-manifold
// materials. A plus means that another section follows, a minus that none does; the sheets do not
// count, so Distinta0 has a minus although Tavole comes after it.
TEST_F(RelazioneProva, SectionsOfSeveralPlants) {
    Impianti(3);
    ScrittoriRegistrati();
    // Plant 2 is neither the first nor the last, so a loop that simply stopped on its final plant,
    // 3, would be noticed by the checks below.
    Impianto->Carica(2);
    EXPECT_EQ(Esegui({1, 1, 1, 1, 1, 1, 1, 1, 1}),
              (std::vector<std::string>{"Edificio+", "Riepilogo1+", "Collettori1+M", "Distinta1+",
                                        "Riepilogo2+", "Collettori2+M", "Distinta2+", "Riepilogo3+",
                                        "Collettori3+M", "Distinta3+", "Distinta0-", "Tavole"}));
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 2);
    // Without "Tutti gli impianti" one pass with plant 1, then the user's plant again.
    EXPECT_EQ(Esegui({0, 0, 1, 1, 1, 0, 0, 0, 0}),
              (std::vector<std::string>{"Riepilogo1+", "Collettori1+", "Distinta1-"}));
    EXPECT_EQ(ImpiantoCorrente, 2);
}

// With one plant the global bill would repeat the plant's own, so it is left out. The minus on
// Distinta1 shows that the skipped section is not counted as still to come either.
TEST_F(RelazioneProva, OnePlantSkipsTheGlobalBillAndKeepsTheChoice) {
    Impianti(1);
    ScrittoriRegistrati();
    EXPECT_EQ(Esegui({0, 0, 0, 0, 1, 0, 1, 0, 0}), (std::vector<std::string>{"Distinta1-"}));
    // The skip holds for the run only: the stored choice keeps its 1 and applies again in a job of
    // several plants.
    EXPECT_EQ(ConfigurLpt->StampaGenerali.DistintaGlobale, 1);
    // Without the plant bill the global one prints.
    EXPECT_EQ(Esegui({0, 0, 0, 0, 0, 0, 1, 0, 0}), (std::vector<std::string>{"Distinta0-"}));
}

// While a bill is open, its plant's section prints that object instead of the file. Plant 1 and
// the global bill still come from their files.
TEST_F(RelazioneProva, OpenBillPrintsOnlyInItsOwnSection) {
    Impianti(2);
    ScrittoriRegistrati();
    T_DISTINTA aperta(2, false);
    aperta.NumeroImpianto = 2;
    DistintaCorrente = &aperta;
    Scrittori().Distinta = [&](platform::Report&, T_DISTINTA& d, bool) {
        // Compares addresses, not plant numbers: a second object loaded for plant 2 would be
        // logged as "file2".
        log.push_back(&d == &aperta ? "aperta" : "file" + std::to_string(d.NumeroImpianto));
    };
    const auto righe = Esegui({0, 1, 0, 0, 1, 0, 1, 0, 0});
    // The pointer refers to a local object, so it is cleared before that object goes out of scope.
    DistintaCorrente = nullptr;
    EXPECT_EQ(righe, (std::vector<std::string>{"file1", "aperta", "file0"}));
}

TEST_F(RelazioneProva, PlantIsRestoredAfterAnError) {
    Impianti(3);
    ScrittoriRegistrati();
    Impianto->Carica(3);
    Scrittori().Collettori = [](platform::Report&, bool, bool, bool) {
        // The error comes at plant 2 while the user's plant is 3, so the right plant afterwards
        // can only come from a restore made as the exception passes.
        if (ImpiantoCorrente == 2) throw std::runtime_error("guasto");
    };
    EXPECT_THROW(Esegui({0, 1, 1, 1, 0, 0, 0, 0, 0}), std::runtime_error);
    EXPECT_EQ(ImpiantoCorrente, 3);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 3);
}

TEST_F(StampaProva, MenuKindsCallTheirBodies) {
    ScrittoriRegistrati();
    const std::pair<int, std::vector<std::string>> casi[] = {
        {0, {"Catalogo"}},
        {1, {"Corpi", "AltriMat"}},
        {3, {"Collettori1-M"}},
    };
    for (const auto& [voce, atteso] : casi) {
        log.clear();
        TformDlgStampa dlg(metrics, voce);
        platform::ReportRecorder r(metrics);
        // Corpo is called directly, so neither the choice of route nor the printer takes part.
        dlg.Corpo(r);
        EXPECT_EQ(log, atteso) << voce;
    }
}

// A job over the shipped catalogue and archives, for the bill the print builds.
class DistintaDaCostruire : public LavoroDistinta {};

TEST_F(DistintaDaCostruire, BillOfTheMenuIsBuiltWhenItsFileIsMissing) {
    CreaImpianti(1, false);
    std::vector<std::uint16_t> righe;
    Scrittori().Distinta = [&](platform::Report&, T_DISTINTA& d, bool) {
        // Keeps the row count and not the bill, which need not outlive the call. One entry is
        // added per call, so the vector's size also shows that the body ran once.
        righe.push_back(static_cast<std::uint16_t>(d.NumeroRighe()));
    };
    const std::string file = DriveTvl->DIR_LAVORI + "PROVA.001";
    // A precondition: with the file already there, the test would pass without any bill being
    // built.
    ASSERT_FALSE(platform::FileExists(file));
    platform::FixedReportMetrics metrics;
    TformDlgStampa dlg(metrics, 4);
    platform::ReportRecorder r(metrics);
    dlg.Corpo(r);
    // The registered lambda holds a reference to the local righe, so it must not stay registered
    // after the test.
    Scrittori() = {};
    EXPECT_TRUE(platform::FileExists(file));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_GT(righe[0], 0);
    EXPECT_EQ(ImpiantoCorrente, 1);
}

// Drives Conferma from start to end on each route, with a two-page catalogue body, a test printer
// that records what it receives and scripted message boxes. Two pages are the least with which a
// page range can differ from the whole document.
class Percorsi : public StampaProva {
protected:
    void SetUp() override {
        StampaProva::SetUp();
        Scrittori().Catalogo = [](platform::Report& r) {
            r.PrintXY(400, 600, "Corpo di prova");
            r.NewPage();
            r.PrintXY(400, 600, "Seconda pagina");
        };
    }
    platform::ScriptedMessages messaggi{Fallisci};
    StampanteProva stampante;
};

TEST_F(Percorsi, PreviewWritesThePageFileInTheTemporaryDirectory) {
    TformDlgStampa dlg(metrics, 0);
    dlg.Menu.Percorso = 2;
    std::vector<int> pagine;
    dlg.PaginaStampata = [&](int n) { pagine.push_back(n); };
    EXPECT_TRUE(dlg.Conferma(stampante));
    EXPECT_EQ(pagine, (std::vector<int>{1, 2}));
    EXPECT_TRUE(dlg.Eseguito);
    const platform::ReportDocument d = platform::ReadPageFile(DriveTvl->DIR_TEMP + "TEMP.RPP");
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(stampante.chiamate, 0);
}

// The range does not shorten the document: the printer receives both pages, and 2 to 2 is passed
// beside them. With Pagine at 0 the range is dropped and 0 is passed, although DaPagina still
// holds 2.
TEST_F(Percorsi, PrinterGetsRangeAndCopiesAtOutput) {
    TformDlgStampa dlg(metrics, 0);
    dlg.Opzioni.Pagine = 1;
    dlg.Opzioni.DaPagina = 2;
    dlg.Opzioni.APagina = 2;
    dlg.Opzioni.NumeroCopie = 0; // a stored 0 counts as 1
    dlg.Conferma(stampante);
    EXPECT_TRUE(dlg.Eseguito);
    EXPECT_EQ(stampante.pagine, 2u);
    EXPECT_EQ(stampante.da, 2);
    EXPECT_EQ(stampante.a, 2);
    EXPECT_EQ(stampante.copie, 1);
    dlg.Opzioni.Pagine = 0;
    dlg.Opzioni.NumeroCopie = 3;
    dlg.Conferma(stampante);
    EXPECT_EQ(stampante.da, 0);
    EXPECT_EQ(stampante.copie, 3);
    // A printer that takes one copy at a time gets 1, even though 3 are asked for.
    stampante.info.UnaCopia = true;
    dlg.Conferma(stampante);
    EXPECT_EQ(stampante.copie, 1);
}

TEST_F(Percorsi, NoPrinterOrFailedOutputIsToldAndNotCounted) {
    TformDlgStampa dlg(metrics, 0);
    stampante.info.Presente = false;
    messaggi.ExpectContaining("Nessuna stampante installata");
    dlg.Conferma(stampante);
    EXPECT_FALSE(dlg.Eseguito);
    EXPECT_EQ(stampante.chiamate, 0);
    stampante.info.Presente = true;
    stampante.riesce = false;
    messaggi.ExpectContaining("La stampa non è riuscita");
    dlg.Conferma(stampante);
    EXPECT_FALSE(dlg.Eseguito);
    // The single call belongs to the second attempt; without a printer the run ended before any
    // output.
    EXPECT_EQ(stampante.chiamate, 1);
}

TEST_F(Percorsi, RtfForcesDraftForTheRunOnlyAndHasNoFurniture) {
    bool bozzaNelCorpo = false;
    Scrittori().Catalogo = [&](platform::Report& r) {
        // The body sees the draft option on through the dialog, while the report itself is not in
        // draft mode: the two are separate states.
        bozzaNelCorpo = DlgStampa->Opzioni.Bozza != 0;
        EXPECT_FALSE(r.Draft());
        r.PrintLn("Corpo RTF");
    };
    // A real footer text is set, so that its absence from the RTF file proves something.
    Edificio->DatiEdificio.PiePagina = "Piede @File";
    TformDlgStampa dlg(metrics, 0);
    dlg.Menu.Percorso = 1;
    dlg.Conferma(stampante);
    EXPECT_TRUE(bozzaNelCorpo);
    EXPECT_EQ(dlg.Opzioni.Bozza, 0);
    const std::vector<std::uint8_t> rtf =
        platform::ReadWholeFile(DriveTvl->DIR_LAVORI + "CASA.RTF");
    const std::string testo(rtf.begin(), rtf.end());
    EXPECT_NE(testo.find("Corpo RTF"), std::string::npos);
    EXPECT_EQ(testo.find("Piede"), std::string::npos);
    EXPECT_EQ(testo.find("pag. "), std::string::npos);

    // An error in the body puts the draft flag back as well.
    Scrittori().Catalogo = [](platform::Report&) { throw std::runtime_error("guasto"); };
    // The same dialog is used again, so the draft flag must also be restored when an exception
    // leaves Conferma, in the dialog and in the stored options alike.
    EXPECT_THROW(dlg.Conferma(stampante), std::runtime_error);
    EXPECT_EQ(dlg.Opzioni.Bozza, 0);
    EXPECT_EQ(ConfigurLpt->OpzioniStampa.Bozza, 0);
}

// Each composition breaks one rule, in the order 1, 2, 3, and has its own message. The check comes
// before the run, so the log stays empty and the printer is not called.
TEST_F(Percorsi, InvalidCompositionIsToldAndNothingRuns) {
    Impianti(2);
    ScrittoriRegistrati();
    TformDlgStampa dlg(metrics, 5);
    dlg.Menu.Composizione = {0, 0, 1, 0, 1, 1, 0, 0, 0};
    messaggi.Expect("Composizione relazione tecnica non valida.\rLa voce \"Materiali singolo "
                    "collettore\"\rdeve essere scelta con anche \"Collettori\".");
    dlg.Conferma(stampante);
    dlg.Menu.Composizione = {0, 1, 0, 0, 0, 0, 0, 0, 1};
    messaggi.Expect("Composizione relazione tecnica non valida.\rLa voce \"Tutti gli "
                    "impianti\"\rdeve essere scelta con almeno una delle\rvoci successive.");
    dlg.Conferma(stampante);
    // Registered just before the third case, since the rule on drawings applies only when there is
    // a body to print them.
    Scrittori().DisegniCollettori = [](platform::Report&, bool) {};
    dlg.Menu.Composizione = {0, 0, 0, 0, 0, 0, 0, 1, 0};
    messaggi.Expect("Composizione relazione tecnica non valida.\rLa voce \"Schema2D per ogni "
                    "collettore\"\rdeve essere scelta con anche \"Collettori-Derivazioni\".");
    dlg.Conferma(stampante);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dlg.Eseguito);
    EXPECT_EQ(stampante.chiamate, 0);
}

// A run whose choices put nothing on any page says so and puts out nothing: no printed page,
// no page file, no RTF file.
TEST_F(Percorsi, NothingToPrintIsToldAndNothingIsPutOut) {
    Scrittori().Catalogo = [](platform::Report&) {};
    // Printer, RTF and preview in turn: each must notice the empty document before it creates its
    // output.
    for (int percorso : {0, 1, 2}) {
        SCOPED_TRACE(percorso);
        TformDlgStampa dlg(metrics, 0);
        dlg.Menu.Percorso = percorso;
        messaggi.Expect("Con le voci scelte non c'è nulla da stampare: nessuna pagina è stata "
                        "prodotta.");
        EXPECT_FALSE(dlg.Conferma(stampante));
        EXPECT_FALSE(dlg.Eseguito);
    }
    EXPECT_EQ(stampante.chiamate, 0);
    EXPECT_FALSE(platform::FileExists(DriveTvl->DIR_TEMP + "TEMP.RPP"));
    EXPECT_FALSE(platform::FileExists(DriveTvl->DIR_LAVORI + "CASA.RTF"));
}

TEST_F(Percorsi, RouteOutsideTheListRunsNothing) {
    TformDlgStampa dlg(metrics, 0);
    dlg.Menu.Percorso = 7;
    dlg.Conferma(stampante);
    EXPECT_FALSE(dlg.Eseguito);
    EXPECT_EQ(stampante.chiamate, 0);
}

TEST_F(StampaProva, PageSetUpTakesMarginsUnitsAndOrientation) {
    DriveTvl->fattoreScalaLpt = 600;
    TformDlgStampa dlg(metrics, 4);
    dlg.Generali.OrientamentoDistinta = 1;
    dlg.Opzioni.FascicolaPagine = 0;
    StampanteProva stampante;
    // The printer's border is in millimetres: 25.4 gives 600 units at 600 to the inch, and the
    // section top lies 30 units below that.
    stampante.info.BordoSu = 25.4; // one inch
    platform::ReportRecorder r(metrics);
    // Done before Start, so that the first page already opens with these units, margins and
    // orientation.
    dlg.ImpostaPagina(r, &stampante);
    r.Start();
    EXPECT_EQ(r.UnitsPerInch(), 600);
    EXPECT_EQ(r.PageOrientation(), platform::Orientation::Landscape);
    EXPECT_EQ(r.SectionLeft(), 150);
    EXPECT_DOUBLE_EQ(r.SectionTop(), 600 + 30);
    // The left margin is also found in the stored settings; 150 units are a quarter of an inch at
    // this scale.
    EXPECT_EQ(ConfigurLpt->StampaGenerali.MargineSx, 150);
    EXPECT_EQ(dlg.AltezzaIntestazione, 240);
    EXPECT_EQ(dlg.AltezzaPiede, 54);
}

} // namespace
