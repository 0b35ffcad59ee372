/*
 * Builds and releases the program's global objects inside a throwaway directory tree and checks
 * what start-up leaves in memory, on disk and in the list of warnings. The tests that need the
 * globals hand the tree's directory to CreaOggettiGlobali, look at the global pointers, and call
 * LiberaOggettiGlobali before the tree is destroyed. Pointers, factors, warnings, the fault switch
 * and the current directory belong to the whole process, so a test has to put back what it changes
 * or it disturbs the next one.
 */
#include "model/Globali.h"

#include "calc/Parziali.h"
#include "model/AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

// Records creation ("+Name") and destruction ("-Name") while it lives.
class Traccia {
public:
    // The callback holds this object's address, so the object must stay where it is until the
    // destructor takes the callback away.
    Traccia() {
        ImpostaTracciaOggettiGlobali([this](std::string_view nome, bool creato) {
            eventi.push_back((creato ? "+" : "-") + std::string(nome));
        });
    }
    // Without this, the next creation of the globals would append to a destroyed vector.
    ~Traccia() { ImpostaTracciaOggettiGlobali(nullptr); }
    std::vector<std::string> eventi;
};

} // namespace

TEST(Globali, StartUpCreatesInOrderAndShutDownFreesInReverse) {
    AlberoLavoro albero;
    Traccia traccia;
    // Globals left over from an earlier test would make the checks for non-null pass without
    // proving anything.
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
    // The directory is joined to the rest with no separator between them, so Cartella() must
    // already end in one.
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
    // The whole sequence is compared, so it also covers objects with no pointer check above, such
    // as MatTorb and CorpoCS. A new global needs two entries here, placed symmetrically: the first
    // created is the last freed.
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

// With Default on, the configuration files are rewritten at every start. A disk that is full,
// or an archives directory that cannot be written, keeps the built-in values in memory, says
// so once per file, and the program starts.
TEST(Globali, AConfigurationThatCannotBeWrittenKeepsTheBuiltInValuesAndStarts) {
    enum class Guasto { DiscoPieno, CartellaMancante, SolaLettura };
    for (const Guasto g : {Guasto::DiscoPieno, Guasto::CartellaMancante, Guasto::SolaLettura}) {
        // A failure shows the case as a number: 0 full disk, 1 missing directory, 2 read-only
        // files.
        SCOPED_TRACE(static_cast<int>(g));
        AlberoLavoro albero;
        // Drops warnings left by earlier work, so the count of two below belongs to this start-up
        // alone.
        PrendiAvvisi();
        if (g == Guasto::CartellaMancante) std::filesystem::remove_all(albero / "Archivi");
        // The files get their full size and a recognisable content first, because they can't be
        // written once only the read permission remains.
        if (g == Guasto::SolaLettura) {
            albero.ScriviBytes("Archivi/TALVO.CFG", std::vector<std::uint8_t>(1452, 0));
            albero.ScriviBytes("Archivi/TALVO.PRN", std::vector<std::uint8_t>(5001, 0));
            std::filesystem::permissions(albero / "Archivi/TALVO.CFG",
                                         std::filesystem::perms::owner_read);
            std::filesystem::permissions(albero / "Archivi/TALVO.PRN",
                                         std::filesystem::perms::owner_read);
        }
        // Armed after the tree is prepared: from the first counted operation on, each one fails
        // with ENOSPC, and the preparation must not be hit.
        if (g == Guasto::DiscoPieno)
            platform::faults::Arm(1, platform::faults::Mode::FailFrom, ENOSPC);
        ASSERT_NO_THROW(CreaOggettiGlobali(albero.Cartella()));
        // Disarmed before the globals are released and the tree is removed, so the fault reaches
        // start-up only.
        platform::faults::Disarm();
        ASSERT_NE(Schema, nullptr);
        // In the read-only case the file on disk holds only zeros, so 75 and 15 can't have been
        // read from it.
        EXPECT_EQ(Configurazioni->Dati.TMandata, 75);
        EXPECT_EQ(Configurazioni->Dati.SaltoTermico, 15);
        EXPECT_EQ(ConfigurLpt->StampaGenerali.NomeImpostazione, "Default");
        const std::vector<std::string> avvisi = PrendiAvvisi();
        // One warning per file, in creation order: Configurazioni comes before ConfigurLpt. The
        // size is asserted first because both entries are indexed below.
        ASSERT_EQ(avvisi.size(), 2u);
        EXPECT_NE(avvisi[0].find("TALVO.CFG\" non può essere scritto"), std::string::npos)
            << avvisi[0];
        EXPECT_NE(avvisi[1].find("TALVO.PRN\" non può essere scritto"), std::string::npos)
            << avvisi[1];
        if (g == Guasto::DiscoPieno) {
            EXPECT_NE(avvisi[0].find("il disco è pieno"), std::string::npos);
        }
        if (g == Guasto::SolaLettura) {
            EXPECT_NE(avvisi[0].find("sola lettura"), std::string::npos);
            // The refused write must leave the old bytes whole, neither truncated nor partly
            // replaced.
            EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), std::vector<std::uint8_t>(1452, 0));
        }
        LiberaOggettiGlobali();
    }
}

TEST(Globali, SelectionAndFactorsStartAtZero) {
    AlberoLavoro albero;
    CreaOggettiGlobali(albero.Cartella());
    EXPECT_EQ(ImpiantoCorrente, 0);
    EXPECT_EQ(CollettoreCorrente, 0);
    EXPECT_EQ(DerivazioneCorrente, 0);
    EXPECT_EQ(AnelloCorrente, 0);
    // Start-up alone chooses no unit system. Pressure and head are divided by their factors, so
    // ImpostaFattoriUnita has to run before any such conversion.
    EXPECT_EQ(FattorePotenza, 0.0);
    EXPECT_EQ(FattorePressione, 0.0);
    EXPECT_EQ(FattorePrevalenza, 0.0);
    LiberaOggettiGlobali();
}

TEST(Globali, UnitSystemSetsTheDisplayFactors) {
    // Saved and put back at the end, since the test above expects factors of zero whatever the
    // order of the tests.
    const double potenza = FattorePotenza, pressione = FattorePressione,
                 prevalenza = FattorePrevalenza;

    // Power is multiplied by its factor, the other two are divided: here the factors are 1,
    // 101.972 and 0.101972, so 10.1972 / 0.101972 gives 100.
    ImpostaFattoriUnita(1); // SI: W and kPa
    EXPECT_DOUBLE_EQ(1000.0 * FattorePotenza, 1000.0);
    EXPECT_DOUBLE_EQ(101.972 / FattorePressione, 1.0);
    EXPECT_DOUBLE_EQ(10.1972 / FattorePrevalenza, 100.0);
    ImpostaFattoriUnita(2);
    EXPECT_EQ(FattorePressione, 101.972);

    // The power factor becomes 0.85984523, while pressure and head pass through unchanged with a
    // factor of 1.
    ImpostaFattoriUnita(0); // technical units: kcal/h and mm c.a.
    EXPECT_DOUBLE_EQ(1000.0 * FattorePotenza, 859.84523);
    EXPECT_EQ(FattorePressione, 1.0);
    EXPECT_EQ(FattorePrevalenza, 1.0);

    FattorePotenza = potenza;
    FattorePressione = pressione;
    FattorePrevalenza = prevalenza;
}

// Without usable directory settings the program works in the built-in directories beside the
// executable and writes nothing into the directory it was started from.
TEST(Globali, WithoutDirectorySettingsNothingIsWrittenOutsideTheTree) {
    for (const char* talvo5 : {"", "\x01\x02 garbage\r\n[ALTRO]\r\nDIR_LAVORI\r\n"}) {
        SCOPED_TRACE(talvo5);
        AlberoLavoro albero;
        if (*talvo5)
            albero.ScriviTesto("TALVO5.INI", talvo5);
        else
            std::filesystem::remove(albero / "TALVO5.INI");
        // A fresh, empty current directory: a file written there through a relative path would
        // show up in the is_empty check.
        TempDir corrente;
        const std::filesystem::path prima = std::filesystem::current_path();
        std::filesystem::current_path(corrente.path());
        PrendiAvvisi();
        CreaOggettiGlobali(albero.Cartella());
        Edificio->AssegnaFile();
        Edificio->Nuovo();
        Edificio->Salva();
        const std::vector<std::string> avvisi = PrendiAvvisi();
        LiberaOggettiGlobali();
        // Restored ahead of the checks, so a failed assertion can't leave the process in a
        // directory that is about to be deleted.
        std::filesystem::current_path(prima);

        EXPECT_TRUE(std::filesystem::is_empty(corrente.path()));
        EXPECT_TRUE(albero.Esiste("Archivi/TALVO.CFG"));
        // Saving a new building with no file name given ends up in this file, under the tree's own
        // Lavori directory.
        EXPECT_TRUE(albero.Esiste("Lavori/$_NONE_$.$T$"));
        ASSERT_FALSE(avvisi.empty());
        EXPECT_NE(avvisi[0].find("TALVO5.INI"), std::string::npos) << avvisi[0];
    }
}
