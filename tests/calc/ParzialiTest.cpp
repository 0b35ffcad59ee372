#include "calc/Parziali.h"

#include "../CamminoGuasti.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string Contenuto(const std::string& path) {
    const auto bytes = platform::ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(Parziali, SwitchSuspendAndRestore) {
    TParziali log("/tmp/");
    EXPECT_FALSE(log.Attivo());
    // Restoring without a suspension turns the log off: the saved switch starts off.
    log.Attiva();
    EXPECT_FALSE(log.Ripristina());
    EXPECT_FALSE(log.Attivo());
    for (bool on : {false, true}) {
        on ? log.Attiva() : log.Disattiva();
        log.Sospendi();
        EXPECT_FALSE(log.Attivo());
        EXPECT_EQ(log.Ripristina(), on);
        EXPECT_EQ(log.Attivo(), on);
    }
}

TEST(Parziali, RewritesTheFileWithCrLfLinesIn1252) {
    TempDir dir;
    platform::WriteFileAtomic(dir / "CALCOLO.TXT", std::string_view("vecchio contenuto\r\n"));
    TParziali log(dir.path());
    EXPECT_EQ(log.NomeFile(), dir / "CALCOLO.TXT");
    // Writing while the file is closed is an error, and leaves the old log untouched.
    EXPECT_THROW(log.Scrivi("riga"), platform::IoError);
    EXPECT_EQ(Contenuto(log.NomeFile()), "vecchio contenuto\r\n");

    log.Apri();
    log.Scrivi("DT =" + LogReale(15.0, 8, 2) + " °C");
    log.Scrivi("");
    log.Scrivi("N" + LogIntero(7, 3) + LogIntero(-12, 0) + LogReale(-0.5, 0, 1));
    log.Chiudi();
    log.Chiudi();
    EXPECT_EQ(Contenuto(log.NomeFile()), "DT =   15.00 \xB0"
                                         "C\r\n\r\nN  7-12-0.5\r\n");
}

TEST(Parziali, UnwritableDirectoryIsAnError) {
    TempDir dir;
    TParziali log(dir / "manca/");
    EXPECT_THROW(log.Apri(), platform::IoError);
    EXPECT_FALSE(log.Aperto());
}

// The log goes through the platform's file layer: a link at its name is replaced, never
// written through; a log longer than one piece is written whole, in order.
TEST(Parziali, ALinkAtTheNameIsReplacedAndLongLogsAreWhole) {
    TempDir dir;
    platform::WriteFileAtomic(dir / "altrove.txt", std::string_view("da non toccare"));
    std::filesystem::create_symlink(dir / "altrove.txt", dir / "CALCOLO.TXT");
    TParziali log(dir.path());
    log.Apri();
    std::string atteso;
    for (int i = 0; i < 20000; ++i) {
        const std::string riga = "riga " + LogIntero(i, 6) + " àè";
        log.Scrivi(riga);
        atteso += "riga " + LogIntero(i, 6) + " \xE0\xE8\r\n";
    }
    log.Chiudi();
    EXPECT_GT(atteso.size(), 3u * 64 * 1024);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "CALCOLO.TXT"));
    EXPECT_EQ(Contenuto(log.NomeFile()), atteso);
    EXPECT_EQ(Contenuto(dir / "altrove.txt"), "da non toccare");
}

// The log written and stopped at each of its file operations in each fault mode, with a link
// at its name: the file outside is never touched, the name holds the old log (the open not
// done) or the beginning of the new one, never anything else; a failure is an Italian I/O
// error naming the log, and a log written to the end is whole.
TEST(Parziali, ALogStoppedAtAnyOperationIsTheOldOneOrTheBeginningOfTheNew) {
    TempDir dir;
    const std::string fuori = dir / "altrove.txt";
    const std::string nome = dir / "CALCOLO.TXT";
    std::string nuovo;
    for (int i = 0; i < 10000; ++i) nuovo += "riga " + LogIntero(i, 5) + " del calcolo\r\n";
    const auto prepara = [&] {
        std::filesystem::remove(nome);
        platform::WriteFileAtomic(fuori, std::string_view("da non toccare"));
        std::filesystem::create_symlink(fuori, nome);
    };
    const auto scrivi = [&] {
        TParziali log(dir.path());
        log.Apri();
        for (int i = 0; i < 10000; ++i) log.Scrivi("riga " + LogIntero(i, 5) + " del calcolo");
        log.Chiudi();
    };
    const std::uint64_t operazioni = cammino_guasti::Percorri(
        prepara,
        [&] {
            try {
                scrivi();
            } catch (const platform::IoError& e) {
                EXPECT_NE(e.path().find("CALCOLO.TXT"), std::string::npos) << e.path();
                EXPECT_TRUE(e.reason() == "il disco è pieno" ||
                            e.reason() == "errore di lettura o scrittura del disco")
                    << e.reason();
                throw;
            }
        },
        [&](cammino_guasti::Esito esito, const cammino_guasti::Guasto&) {
            EXPECT_EQ(Contenuto(fuori), "da non toccare");
            if (std::filesystem::is_symlink(nome)) return; // the open was not done
            const std::string letto = Contenuto(nome);
            EXPECT_EQ(nuovo.compare(0, letto.size(), letto), 0) << letto.size() << " byte";
            if (esito == cammino_guasti::Esito::Fatto) EXPECT_EQ(letto, nuovo);
        });
    // The open and the log's pieces.
    EXPECT_EQ(operazioni, 1u + (nuovo.size() + 64 * 1024 - 1) / (64 * 1024));
}
