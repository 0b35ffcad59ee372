// A job, an archive and the settings whose files have a second hard link (a backup made with
// links: "cp -al", rsync --link-dest): the program's writes, in place or whole, give each file
// a new one of its own, and the backup stays as it was.

#include "ImpiantoDiProva.h"
#include "LavoroAperto.h"
#include "model/Configurazioni.h"
#include "model/CorpoCS.h"
#include "model/RandomFile.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Dati = std::vector<std::uint8_t>;

class CollegamentiFisici : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        albero.ScriviBytes("Archivi/CORPISCA.ELE", Dati(RecCorpoCS::Size, 0));
        Nomina("LAVORO");
        Edificio->AssegnaFile();
        Edificio->Nuovo();
        CostruisciImpianto();
        Edificio->Salva();
        Configurazioni->Salva();
    }

    // Every file of the jobs and archives folders linked into "Copia", as a backup made with
    // hard links; what each held then.
    std::map<std::string, Dati> Collega() {
        fs::remove_all(albero / "Copia");
        std::map<std::string, Dati> copie;
        for (const char* cartella : {"Lavori", "Archivi"}) {
            fs::create_directories(albero / (std::string("Copia/") + cartella));
            for (const auto& f : fs::directory_iterator(albero / cartella)) {
                if (!f.is_regular_file()) continue;
                const std::string nome = std::string(cartella) + "/" + f.path().filename().string();
                fs::create_hard_link(f.path(), albero / ("Copia/" + nome));
                copie[nome] = albero.LeggiBytes(nome);
            }
        }
        return copie;
    }
};

} // namespace

TEST_F(CollegamentiFisici, TheProgramsWritesNeverChangeTheOtherLinks) {
    struct Caso {
        const char* nome;
        std::vector<std::string> scritti; // the files the command must change
        std::function<void()> comando;
    };
    const Caso casi[] = {
        {"record di un impianto riscritto al suo posto",
         {"Lavori/LAVORO.IMP"},
         [] {
             const auto r = Impianto->CaricaRecord(1);
             ASSERT_TRUE(r);
             Impianto->DatiImpianto.DescrizioneImpianto = "cambiato";
             Impianto->ScriviRecord(*r);
         }},
        {"nuovo impianto",
         {"Lavori/LAVORO.IMP", "Lavori/LAVORO.IIM", "Lavori/LAVORO.SCI", "Lavori/LAVORO.COL"},
         [] { CostruisciImpianto(); }},
        {"disegno nell'archivio dei blocchi",
         {"Lavori/LAVORO.RDF", "Lavori/LAVORO.IDF"},
         [&] {
             platform::WriteFileAtomic(albero / "Temp/disegno.tmp", Dati(3000, 7));
             TC_RANDOM_FILE store(albero / "Lavori/LAVORO");
             std::int32_t primo = -1, ultimo = -1;
             store.ScriviFile(albero / "Temp/disegno.tmp", primo, ultimo);
         }},
        {"archivio dei corpi scaldanti",
         {"Archivi/CORPISCA.ELE"},
         [] {
             ASSERT_TRUE(CorpoCS->Leggi("E001"));
             CorpoCS->Record.Descrizione = "cambiato";
             ASSERT_TRUE(CorpoCS->Salva("E001"));
         }},
        {"impostazioni",
         {"Archivi/TALVO.CFG"},
         [] {
             Configurazioni->Dati.Comune = "Altrove";
             Configurazioni->Salva();
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::map<std::string, Dati> copie = Collega();
        for (const std::string& f : c.scritti) ASSERT_TRUE(copie.count(f)) << f;
        c.comando();
        for (const std::string& f : c.scritti) {
            EXPECT_TRUE(albero.LeggiBytes(f) != copie.at(f)) << f << " non è stato scritto";
            EXPECT_EQ(fs::hard_link_count(albero / f), 1u) << f;
        }
        for (const auto& [nome, dati] : copie)
            EXPECT_TRUE(albero.LeggiBytes("Copia/" + nome) == dati)
                << nome << " della copia è cambiato";
    }
}
