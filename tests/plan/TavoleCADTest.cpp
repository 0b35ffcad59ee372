// Sheets of a job: backgrounds in the block store, the sheet count, the background clipboard
// and the export of a sheet as DXF, on a job built in the test.

#include "plan/TavoleCAD.h"
#include "LavoroPianta.h"
#include "drawing/DxfEsporta.h"
#include "drawing/Vettoriale.h"
#include "model/DriveTvl.h"
#include "model/RandomFile.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Given to ScriptedMessages as its failure handler. ADD_FAILURE records the failure without
// leaving the test, so the checks that follow still run.
void Fallisci(const std::string& testo) {
    ADD_FAILURE() << testo;
}

// A molecule of layer l with one line from (x1, y1) to (x2, y2), named for recognising it.
TMolecolaRec& Linea(TC_VETTORIALE& v, int l, const std::string& nome, double x1, double y1,
                    double x2, double y2, double mx = 0, double my = 0) {
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(0, -1, mx, my, m);
    m.Nome = nome;
    // m is moved from here on, so the entity has to be attached through the returned pointer,
    // which refers to the molecule held by the layer.
    TMolecolaRec* p = v.AggiungiMolecola(l, std::move(m));
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Linea, x1, y1, e);
    TC_VETTORIALE::AggiungiVertice(e, x1, y1);
    TC_VETTORIALE::AggiungiVertice(e, x2, y2);
    TC_VETTORIALE::AggiungiEntita(*p, std::move(e));
    return *p;
}

// The names come in layer order. Comparing the result with a one-name vector therefore proves both
// that the molecule is there and that nothing else is on the layer.
std::vector<std::string> NomiLivello(const TC_VETTORIALE& v, int l) {
    std::vector<std::string> nomi;
    for (const TMolecolaRec& m : v.Molecole(l)) nomi.push_back(m.Nome);
    return nomi;
}

// Fixture with one drawing, modello, that the TavoleCAD under test loads into and stores from. The
// tests check the outcome in three places: the layers of modello, the sheet entries of Edificio,
// and the files on disk.
class TavoleCADTest : public LavoroPianta {
protected:
    void SetUp() override {
        // Must run first: the job, the settings and the directory tree used below come from the
        // base fixture.
        LavoroPianta::SetUp();
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#endif
        Edificio->InizializzaTavole();
        Edificio->InizializzaFileDisegni();
        // Built last, once the job it receives has its sheets and drawing files initialised.
        tavole = std::make_unique<TavoleCAD>(modello, *Edificio, *DriveTvl);
    }

    // Layer 0 holds one molecule of that name, stored as sheet n's background.
    void SfondoDi(int n, const std::string& nome) {
        // Without this, molecules left by an earlier call would be stored as part of the new
        // background.
        modello.SvuotaLivello(0);
        Linea(modello, 0, nome, 0, 0, 10, 10);
        tavole->ScriviSfondoTavola(n);
    }

    TavolaCAD& Tavola(int n) {
        // Sheets are numbered from 1 and the vector from 0, so sheet 3 is Tavole[2]. There is no
        // range check: n must be at least 1.
        return Edificio->DatiEdificio.Tavole[n - 1];
    }

    // Declared before tavole, so it is destroyed after the object that was given it.
    TC_VETTORIALE modello;
    std::unique_ptr<TavoleCAD> tavole;
};

} // namespace

TEST_F(TavoleCADTest, ANewJobsSecondSheetShowsTheGalleryBackgroundTitledTavola01) {
#ifndef TALVO_WORKTREE_DIR
    GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 2);
    EXPECT_EQ(Tavola(2).PrimoBlocco, -1);
    // False means that no stored background was found, not that the layer stayed empty: the
    // gallery drawing is put there instead, as the next check requires.
    EXPECT_FALSE(tavole->CaricaSfondoTavola(2));
    ASSERT_FALSE(modello.Molecole(0).empty());
    std::vector<std::string> testi;
    bool cornice = false;
    for (const TEntitaRec& e : modello.Molecole(0).front().Entita) {
        if (e.Tipo == TipoEntita::Testo || e.Tipo == TipoEntita::TestoFont)
            testi.push_back(e.Testo);
        // The frame is recognised by its five vertices and its first corner. The coordinates are
        // compared exactly, so any shift or scaling of the gallery drawing makes this fail.
        if (e.Tipo == TipoEntita::Polilinea && e.Vertici.size() == 5 &&
            e.Vertici.front().X == -210 && e.Vertici.front().Y == -210)
            cornice = true;
    }
    EXPECT_TRUE(cornice);
    // The title runs one behind the sheet number: sheet 2 reads 01.
    EXPECT_NE(std::find(testi.begin(), testi.end(), "TAVOLA 01"), testi.end());
    // Nothing was stored: the sheet still has no background of its own.
    EXPECT_EQ(Tavola(2).PrimoBlocco, -1);
}

TEST_F(TavoleCADTest, AStoredBackgroundComesBackIntoLayerZeroAlone) {
    SfondoDi(3, "pianta tre");
    // Record 0 is a valid start of a chain; -1 marks a sheet without a background.
    EXPECT_GE(Tavola(3).PrimoBlocco, 0);
    // An element layer stays while the background is replaced.
    Linea(modello, 1, "elemento", 0, 0, 5, 5);
    modello.SvuotaLivello(0);
    // A different molecule is put on layer 0 so that the load has to replace it, not merely add to
    // it.
    Linea(modello, 0, "altro", 0, 0, 1, 1);
    EXPECT_TRUE(tavole->CaricaSfondoTavola(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"pianta tre"});
    EXPECT_EQ(NomiLivello(modello, 1), std::vector<std::string>{"elemento"});
    // Stored again: a new chain beside the old one, the job file saved pointing at it, and
    // only then the old chain's records freed.
    const std::int32_t primo = Tavola(3).PrimoBlocco;
    SfondoDi(3, "pianta bis");
    const std::int32_t secondo = Tavola(3).PrimoBlocco;
    EXPECT_NE(secondo, primo);
    // Read back from disk, because the entry in memory would look right even if the job file had
    // never been saved.
    const DatiEdificio salvato =
        DatiEdificio::FromBytes(platform::Bytes(platform::ReadWholeFile(Edificio->FileLavoro())));
    EXPECT_EQ(salvato.Tavole[2].PrimoBlocco, secondo);
    EXPECT_EQ(salvato.Tavole[2].UltimoBlocco, Tavola(3).UltimoBlocco);
    {
        // The inner scope closes this second handle on the store before tavole uses the same files
        // again.
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        EXPECT_EQ(store.RecordLiberi().front(), primo);
    }
    EXPECT_TRUE(tavole->CaricaSfondoTavola(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"pianta bis"});
    // The next store of the same size takes the freed records and their blocks: the store does
    // not grow.
    const auto rdf =
        std::filesystem::file_size(platform::NativePath(Edificio->BaseLavoro() + ".RDF"));
    // The names "pianta bis" and "pianta ter" have the same length and the line is the same, so
    // the freed chain is large enough for the new drawing.
    SfondoDi(3, "pianta ter");
    EXPECT_EQ(Tavola(3).PrimoBlocco, primo);
    EXPECT_EQ(std::filesystem::file_size(platform::NativePath(Edificio->BaseLavoro() + ".RDF")),
              rdf);
    EXPECT_TRUE(tavole->CaricaSfondoTavola(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"pianta ter"});
}

TEST_F(TavoleCADTest, RemovingTheLastSheetAndAddingItAgainBringsItBackUnchanged) {
    Edificio->DatiEdificio.NumeroTavole = 5;
    SfondoDi(5, "quinta");
    Tavola(5).FileDXF = "quinta.dxf";
    // Taken after FileDXF is set, so the comparison covers the whole entry, block numbers and file
    // name included. Removal may lower the count but must leave the entry and its stored
    // background alone.
    const platform::Bytes voce = Tavola(5).ToBytes();
    EXPECT_TRUE(tavole->RimuoviUltimaTavola());
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 4);
    EXPECT_TRUE(tavole->NuovaTavola());
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 5);
    EXPECT_EQ(Tavola(5).ToBytes(), voce);
    // Emptied so that the name found afterwards can only come from the store.
    modello.SvuotaLivello(0);
    EXPECT_TRUE(tavole->CaricaSfondoTavola(5));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"quinta"});

    // One sheet left: removing does nothing.
    Edificio->DatiEdificio.NumeroTavole = 1;
    EXPECT_FALSE(tavole->RimuoviUltimaTavola());
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 1);
}

TEST_F(TavoleCADTest, TheHundredthSheetIsAddedTheHundredAndFirstRefused) {
    platform::ScriptedMessages messaggi(Fallisci);
    Edificio->DatiEdificio.NumeroTavole = 99;
    EXPECT_TRUE(tavole->NuovaTavola());
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 100);
    // Registered only now, since adding the hundredth sheet must not show the limit message.
    messaggi.Expect(TavoleCAD::kLimiteTavole);
    EXPECT_FALSE(tavole->NuovaTavola());
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 100);
    EXPECT_EQ(messaggi.Pending(), 0u);
}

TEST_F(TavoleCADTest, PasteOnSheetThreeAfterACopyOnTwoThenUndo) {
    SfondoDi(3, "vecchia tre");
    // Sheet 2 is stored last on purpose: it leaves "due" on layer 0, which is what the copy takes.
    SfondoDi(2, "due");
    // Copy on sheet 2.
    tavole->CopiaSfondo();
    // Sheet 3 shown, then the paste.
    ASSERT_TRUE(tavole->CaricaSfondoTavola(3));
    // A counter and not a flag, so that a callback run twice is noticed as well.
    int undo = 0;
    EXPECT_TRUE(tavole->IncollaSfondo(3, [&] { ++undo; }));
    EXPECT_EQ(undo, 1);
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"due"});
    // The paste must leave the drawing tied to its usual temporary file, not to the clipboard
    // file.
    EXPECT_EQ(modello.NomeFileTemp, tavole->FileTemp());
    // Clearing and reloading shows that the paste reached the store and not just the drawing in
    // memory.
    modello.SvuotaLivello(0);
    ASSERT_TRUE(tavole->CaricaSfondoTavola(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"due"});

    // Undo: sheet 3 has its former background again, and the clipboard holds it.
    EXPECT_TRUE(tavole->AnnullaIncollaSfondo(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"vecchia tre"});
    modello.SvuotaLivello(0);
    ASSERT_TRUE(tavole->CaricaSfondoTavola(3));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"vecchia tre"});
    // A separate drawing reads the clipboard, leaving modello and its temporary file name as they
    // were.
    TC_VETTORIALE lavagna;
    lavagna.NomeFileTemp = tavole->FileLavagna();
    lavagna.RicaricaDisegnoTemp(0);
    EXPECT_EQ(NomiLivello(lavagna, 0), std::vector<std::string>{"vecchia tre"});
    // Sheet 2 is untouched.
    ASSERT_TRUE(tavole->CaricaSfondoTavola(2));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"due"});
}

TEST_F(TavoleCADTest, PasteWithAnEmptyClipboardKeepsTheBackgroundButWritesTheUndoFile) {
    platform::ScriptedMessages messaggi(Fallisci);
    SfondoDi(2, "due");
    // Storing again would move the sheet to another chain, so unchanged first and last blocks show
    // that nothing was rewritten.
    const std::int32_t primo = Tavola(2).PrimoBlocco, ultimo = Tavola(2).UltimoBlocco;
    bool registrato = false;
    EXPECT_FALSE(tavole->IncollaSfondo(2, [&] { registrato = true; }));
    EXPECT_FALSE(registrato);
    EXPECT_TRUE(platform::FileExists(tavole->FileLavagnaUndo()));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"due"});
    EXPECT_EQ(Tavola(2).PrimoBlocco, primo);
    EXPECT_EQ(Tavola(2).UltimoBlocco, ultimo);
}

TEST_F(TavoleCADTest, TheImportStoresWhatTheCadWindowReturned) {
    // The CAD window left the calibrated drawing in the temporary file.
    TC_VETTORIALE cad;
    cad.NomeFileTemp = tavole->FileTemp();
    Linea(cad, 0, "pianta", 0, 0, 80, -60);
    cad.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    Linea(modello, 0, "cornice", 0, 0, 1, 1);
    Linea(modello, 1, "elemento", 0, 0, 1, 1);
    const std::string lungo(100, 'x');
    // Only layer 0 is replaced by the temporary drawing. The file name is cut to 80 characters, so
    // the 100 given here lose their last 20.
    tavole->ApplicaImportazione(2, 0.2, 1000, -2000, lungo);
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"pianta"});
    EXPECT_EQ(NomiLivello(modello, 1), std::vector<std::string>{"elemento"});
    EXPECT_DOUBLE_EQ(Tavola(2).Scala, 0.2);
    EXPECT_DOUBLE_EQ(Tavola(2).OrigineX, 1000);
    EXPECT_DOUBLE_EQ(Tavola(2).OrigineY, -2000);
    EXPECT_EQ(Tavola(2).FileDXF, std::string(80, 'x'));
    modello.SvuotaLivello(0);
    EXPECT_TRUE(tavole->CaricaSfondoTavola(2));
    EXPECT_EQ(NomiLivello(modello, 0), std::vector<std::string>{"pianta"});
}

TEST_F(TavoleCADTest, SheetThreeOfJobAbcIsExportedAsAbcT02) {
    platform::ScriptedMessages messaggi(Fallisci);
    Nomina("ABC");
    // Repeated after the job is renamed, since the fixture ran it under the former name.
    Edificio->InizializzaFileDisegni();
    Edificio->DatiEdificio.NumeroTavole = 3;
    // An element at (40, 20) in the model; the sheet's drawing was 1 unit = 1 cm: 0.2 model
    // units per DXF unit, origin (1000, -2000).
    Linea(modello, 0, "sfondo", 0, 0, 80, -60);
    // The line is local to its molecule: it runs from 0 to 4 around the origin (40, 20), hence
    // from x = 40 to x = 44 in the model.
    Linea(modello, 1, "elemento", 0, 0, 4, 0, 40, 20);
    modello.LivelloMassimo = 1;
    modello.LivelloCorrente = 1;
    Tavola(3).Scala = 0.2;
    Tavola(3).OrigineX = 1000;
    Tavola(3).OrigineY = -2000;
    const std::string atteso = DriveTvl->DIR_LAVORI + "ABC-T02.dxf";
    EXPECT_EQ(tavole->NomeFileDXF(3), atteso);
    // The jobs directory ends with a backslash, as the settings file writes it: the message
    // spells the path with '/'.
    ASSERT_EQ(DriveTvl->DIR_LAVORI.back(), '\\');
    messaggi.Expect("Lo schema è stato esportato nel file\r" + platform::NativePath(atteso) +
                    "\r\rIl file contiene solo lo schema dell'impianto (i layer \"Tal5-...\" e "
                    "quelli dei suoi elementi): "
                    "lo sfondo della tavola non vi è compreso.");
    EXPECT_EQ(tavole->EsportaDXF(3), atteso);
    EXPECT_EQ(messaggi.Pending(), 0u);
    ASSERT_TRUE(platform::FileExists(atteso));
    // The export also changes the drawing it is given: the element's layer gets this name and
    // colour in the layer table.
    EXPECT_EQ(modello.TabellaLivelli[1].Nome, "talvo5");
    EXPECT_EQ(modello.TabellaLivelli[1].Colore, 9);

    // The element's line in file units: x = 1000 + (40 + 0) / 0.2 = 1200 and
    // 1000 + (40 + 4) / 0.2 = 1220; y = -(20 / 0.2) + 2000 = 1900. The background is not
    // exported.
    const std::vector<std::uint8_t> byte = platform::ReadWholeFile(atteso);
    const std::string testo(byte.begin(), byte.end());
    EXPECT_EQ(testo.find("sfondo"), std::string::npos);
    std::istringstream righe(testo);
    std::vector<std::string> r;
    for (std::string s; std::getline(righe, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        r.push_back(s);
    }
    std::vector<std::pair<double, double>> punti;
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
        if (r[i] == "LINE") {
            // NAN makes a coordinate missing from the file fail the comparisons below, as no
            // tolerance accepts it.
            double x1 = NAN, y1 = NAN, x2 = NAN, y2 = NAN;
            // A DXF file alternates a line with a group code and a line with its value, hence the
            // step of 2. A code made only of blanks and zeros, such as "  0", starts the next
            // entity and ends the loop; "10" does not.
            for (std::size_t j = i + 1;
                 j + 1 < r.size() && r[j].find_first_not_of(" 0") != std::string::npos; j += 2) {
                const std::string c = r[j].substr(r[j].find_first_not_of(' '));
                if (c == "10") x1 = std::stod(r[j + 1]);
                if (c == "20") y1 = std::stod(r[j + 1]);
                if (c == "11") x2 = std::stod(r[j + 1]);
                if (c == "21") y2 = std::stod(r[j + 1]);
            }
            punti.push_back({x1, y1});
            punti.push_back({x2, y2});
        }
    // Two points mean exactly one LINE; an exported background line would make them four.
    ASSERT_EQ(punti.size(), 2u) << testo;
    EXPECT_NEAR(punti[0].first, 1200, 1e-6);
    EXPECT_NEAR(punti[0].second, 1900, 1e-6);
    EXPECT_NEAR(punti[1].first, 1220, 1e-6);
    EXPECT_NEAR(punti[1].second, 1900, 1e-6);
    // The element's plain line goes on the element's own layer, as the message says.
    for (std::size_t i = 0; i + 2 < r.size(); ++i) {
        if (r[i] == "LINE") {
            // r[i + 1] is the group code and r[i + 2] its value, so this also requires the layer
            // to be the first group after LINE.
            EXPECT_EQ(r[i + 2], "talvo5");
        }
    }
}

TEST_F(TavoleCADTest, AScaleOfZeroOrNotFiniteRefusesTheExport) {
    platform::ScriptedMessages messaggi(Fallisci);
    Linea(modello, 1, "elemento", 0, 0, 4, 0);
    modello.LivelloMassimo = 1;
    // NaN is unequal even to itself and infinity is not zero, so a plain comparison with zero
    // would let both through.
    const double scale[] = {0.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double s : scale) {
        Tavola(2).Scala = s;
        // One message is expected for each scale, so every refusal must be announced separately.
        messaggi.Expect(TavoleCAD::kScalaNonValida);
        EXPECT_EQ(tavole->EsportaDXF(2), "");
        EXPECT_FALSE(platform::FileExists(tavole->NomeFileDXF(2)));
    }
    EXPECT_EQ(messaggi.Pending(), 0u);
}
