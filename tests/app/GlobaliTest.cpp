#include "model/Globali.h"

#include "calc/Parziali.h"
#include "model/AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

// Records creation ("+Name") and destruction ("-Name") while it lives.
class Traccia {
public:
    Traccia() {
        ImpostaTracciaOggettiGlobali([this](std::string_view nome, bool creato) {
            eventi.push_back((creato ? "+" : "-") + std::string(nome));
        });
    }
    ~Traccia() { ImpostaTracciaOggettiGlobali(nullptr); }
    std::vector<std::string> eventi;
};

} // namespace

TEST(Globali, StartUpCreatesInOrderAndShutDownFreesInReverse) {
    AlberoLavoro albero;
    Traccia traccia;
    ASSERT_EQ(DriveTvl, nullptr);

    CreaOggettiGlobali(albero.Cartella());
    ASSERT_NE(DriveTvl, nullptr);
    ASSERT_NE(Configurazioni, nullptr);
    ASSERT_NE(ConfigurLpt, nullptr);
    ASSERT_NE(LogParziali, nullptr);
    ASSERT_NE(Calcolo2, nullptr);
    ASSERT_NE(Collettore, nullptr);
    ASSERT_NE(ColAnello, nullptr);
    ASSERT_NE(Tronchi, nullptr);
    ASSERT_NE(LavagnaMateriali, nullptr);
    ASSERT_NE(Schema, nullptr);
    EXPECT_EQ(LogParziali->NomeFile(), albero.Cartella() + "Util\\CALCOLO.TXT");
    EXPECT_FALSE(LogParziali->Attivo());
    EXPECT_EQ(DriveTvl->DIR_ARCHIVI, albero.Cartella() + "Archivi\\");
    EXPECT_EQ(Configurazioni->Percorso(), albero.Cartella() + "Archivi\\TALVO.CFG");
    EXPECT_EQ(ConfigurLpt->StampaGenerali.MargineBot, DriveTvl->lptMargineBot);
    // Default is on without "TVL.INI": both configuration files are written.
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG").size(), 1452u);
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN").size(), 5001u);

    LiberaOggettiGlobali();
    EXPECT_EQ(DriveTvl, nullptr);
    EXPECT_EQ(Configurazioni, nullptr);
    EXPECT_EQ(ConfigurLpt, nullptr);
    EXPECT_EQ(LogParziali, nullptr);
    EXPECT_EQ(Calcolo2, nullptr);
    EXPECT_EQ(Collettore, nullptr);
    EXPECT_EQ(ColAnello, nullptr);
    EXPECT_EQ(Tronchi, nullptr);
    EXPECT_EQ(LavagnaMateriali, nullptr);
    EXPECT_EQ(Schema, nullptr);
    EXPECT_EQ(traccia.eventi,
              (std::vector<std::string>{
                  "+DriveTvl",       "+Configurazioni", "+ConfigurLpt",      "+MatTorb",
                  "+LogParziali",    "+Calcolo2",       "+Collettore",       "+ColAnello",
                  "+Edificio",       "+Tronchi",        "+Impianto",         "+LavagnaMateriali",
                  "+CorpoCS",        "+AltroMat",       "+Schema",           "-Schema",
                  "-AltroMat",       "-CorpoCS",        "-LavagnaMateriali", "-Impianto",
                  "-Tronchi",        "-Edificio",       "-ColAnello",        "-Collettore",
                  "-Calcolo2",       "-LogParziali",    "-MatTorb",          "-ConfigurLpt",
                  "-Configurazioni", "-DriveTvl"}));
}

TEST(Globali, AFailingConstructorLeavesTheEarlierObjectsToShutDown) {
    AlberoLavoro albero;
    std::filesystem::remove_all(albero / "Archivi"); // TALVO.CFG cannot be written
    Traccia traccia;
    EXPECT_THROW(CreaOggettiGlobali(albero.Cartella()), platform::IoError);
    EXPECT_NE(DriveTvl, nullptr);
    EXPECT_EQ(Configurazioni, nullptr);
    EXPECT_EQ(ConfigurLpt, nullptr);
    LiberaOggettiGlobali();
    EXPECT_EQ(DriveTvl, nullptr);
    EXPECT_EQ(traccia.eventi, (std::vector<std::string>{"+DriveTvl", "-DriveTvl"}));
}

TEST(Globali, SelectionAndFactorsStartAtZero) {
    AlberoLavoro albero;
    CreaOggettiGlobali(albero.Cartella());
    EXPECT_EQ(ImpiantoCorrente, 0);
    EXPECT_EQ(CollettoreCorrente, 0);
    EXPECT_EQ(DerivazioneCorrente, 0);
    EXPECT_EQ(AnelloCorrente, 0);
    EXPECT_EQ(FattorePotenza, 0.0);
    EXPECT_EQ(FattorePressione, 0.0);
    EXPECT_EQ(FattorePrevalenza, 0.0);
    LiberaOggettiGlobali();
}

TEST(Globali, UnitSystemSetsTheDisplayFactors) {
    const double potenza = FattorePotenza, pressione = FattorePressione,
                 prevalenza = FattorePrevalenza;

    ImpostaFattoriUnita(1); // SI: W and kPa
    EXPECT_DOUBLE_EQ(1000.0 * FattorePotenza, 1000.0);
    EXPECT_DOUBLE_EQ(101.972 / FattorePressione, 1.0);
    EXPECT_DOUBLE_EQ(10.1972 / FattorePrevalenza, 100.0);
    ImpostaFattoriUnita(2);
    EXPECT_EQ(FattorePressione, 101.972);

    ImpostaFattoriUnita(0); // technical units: kcal/h and mm c.a.
    EXPECT_DOUBLE_EQ(1000.0 * FattorePotenza, 859.84523);
    EXPECT_EQ(FattorePressione, 1.0);
    EXPECT_EQ(FattorePrevalenza, 1.0);

    FattorePotenza = potenza;
    FattorePressione = pressione;
    FattorePrevalenza = prevalenza;
}
