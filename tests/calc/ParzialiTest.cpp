#include "calc/Parziali.h"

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
    EXPECT_EQ(Contenuto(log.NomeFile()), "DT =   15.00 \xB0" "C\r\n\r\nN  7-12-0.5\r\n");
}

TEST(Parziali, UnwritableDirectoryIsAnError) {
    TempDir dir;
    TParziali log(dir / "manca/");
    EXPECT_THROW(log.Apri(), platform::IoError);
    EXPECT_FALSE(log.Aperto());
}
