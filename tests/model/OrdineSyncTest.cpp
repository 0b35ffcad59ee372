// The switches of the job's files, each run once with the file layer recording: at each step
// of its journal, and at the file that decides it, everything the step relies on is on disk.

#include "../OrdineSync.h"
#include "ImpiantoDiProva.h"
#include "LavoroAperto.h"
#include "model/CambioDisegni.h"
#include "model/CollettoreDisegno.h"
#include "model/DistinteImpianti.h"
#include "model/RandomFile.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

using namespace ordine_sync;
using Dati = std::vector<std::uint8_t>;

// Stands in for the drawing that CopiaImpianto needs: moving objects does nothing, since only the
// files count here.
class DisegnoFermo : public CollettoreDisegno {
public:
    void SpostaOggetti(const std::string&, const std::string&, double, double) override {}
};

// A job of three plants, each with its bill, and the files of an unnamed job and of another
// job beside it.
class OrdineSync : public LavoroAperto {
protected:
    // The preparation of every row in the table. It starts from an emptied folder because the
    // switches rename, replace or delete files, and a row must not see what the one before it
    // left.
    void Lavoro() {
        fs::remove_all(albero / "Lavori");
        fs::create_directories(albero / "Lavori");
        Riavvia();
        Nomina("CASA");
        Edificio->AssegnaFile();
        Edificio->Nuovo();
        for (int i = 0; i < 3; ++i) CostruisciImpianto();
        // The three bills are 312, 624 and 936 bytes long, so no two have the same size and a bill
        // under the wrong number can be told by its length.
        for (std::uint16_t n = 1; n <= 3; ++n)
            platform::WriteFileAtomic(FileDistinta(Edificio->BaseLavoro(), n), Dati(312u * n, 7));
        Edificio->Salva();
        albero.ScriviTesto("Lavori/ALTRO.TVL", "un altro lavoro");
        albero.ScriviTesto("Lavori/$_NONE_$.$T$", "il lavoro senza nome");
        albero.ScriviTesto("Lavori/$_NONE_$.IMP", "i suoi impianti");
        // CASA ends up as the open job, which the rows that save, delete or copy through Edificio
        // and CancellaImpianto work on. ALTRO and the unnamed job are only files beside it.
        ASSERT_TRUE(RiapriLavoro("CASA"));
    }
    std::string Lavori() const { return albero / "Lavori/"; }
    DisegnoFermo disegno_;
};

TEST_F(OrdineSync, EachSwitchSyncsWhatItsStepsRelyOnBeforeThem) {
    // Source and destination are the same folder, so only the base name changes. With sposta false
    // the job is copied, as in a save under another name; with true it is moved, as when the
    // unnamed job gets its name.
    const auto trasferisci = [this](const std::string& da, const std::string& a, bool sposta) {
        TrasferimentoLavoro t;
        t.cartellaOrigine = t.cartellaDestinazione = Lavori();
        t.baseOrigine = da;
        t.baseDestinazione = a;
        t.sposta = sposta;
        TrasferisciLavoro(t);
    };
    // Each row holds a name, the preparation, the switch and the rule its files are checked
    // against. The lambdas run only inside ControllaScambi and capture locals by reference, so the
    // table must be used within this test.
    const std::vector<Scambio> tabella = {
        {"salvataggio del lavoro", [&] { Lavoro(); }, [] { Edificio->Salva(); },
         FileIntero(".TVL")},
        {"salva con nome su un altro lavoro", [&] { Lavoro(); },
         [&] { trasferisci("CASA", "ALTRO", false); }, Trasferimento()},
        {"salva con nome in un nome nuovo", [&] { Lavoro(); },
         [&] { trasferisci("CASA", "NUOVO", false); }, Trasferimento()},
        {"lavoro senza nome salvato con un nome", [&] { Lavoro(); },
         [&] { trasferisci("$_NONE_$", "ALTRO", true); }, Trasferimento()},
        {"nuovo lavoro al posto di un altro", [&] { Lavoro(); },
         [&] {
             CreaLavoroAlPosto(Lavori(), "ALTRO", [](const std::string& c) {
                 platform::WriteFileAtomic(c + "ALTRO.TVL", "nuovo");
                 platform::WriteFileAtomic(c + "ALTRO.IMP", "nuovi impianti");
                 return true;
             });
         },
         Trasferimento()},
        {"nuovo lavoro al posto di un altro, scritto come lo scrive il programma",
         [&] { Lavoro(); },
         [&] {
             // The jobs folder is a global setting: it is kept here, pointed at the staging area
             // while the new job is written, and put back before the callback returns, so that the
             // switch itself runs with the real one.
             const std::string lavori = DriveTvl->DIR_LAVORI;
             CreaLavoroAlPosto(Lavori(), "ALTRO", [&](const std::string& c) {
                 // The new job's records, its plant's and schematic's, written in place by
                 // their families in the staging area; and a file of no job written beside
                 // them, which the switch leaves out.
                 DriveTvl->DIR_LAVORI = c;
                 // The job is named and its files assigned only after the folder has changed; done
                 // earlier, the records would be written beside the real jobs.
                 Nomina("ALTRO");
                 Edificio->AssegnaFile();
                 Edificio->Nuovo();
                 CostruisciImpianto();
                 Edificio->Salva();
                 platform::BinaryFile(c + "appunti.txt",
                                      platform::BinaryFile::Mode::CreateOrTruncate)
                     .WriteAt(0, Dati(10, 1));
                 DriveTvl->DIR_LAVORI = lavori;
                 return true;
             });
         },
         Trasferimento()},
        {"cancellazione di un impianto con le distinte", [&] { Lavoro(); },
         [] { ASSERT_TRUE(CancellaImpianto(2)); }, Distinte({".IIM"})},
        {"copia sopra un impianto con la sua distinta",
         [&] {
             Lavoro();
             // Plant 3 is opened in the preparation, so the switch under test is the copy alone.
             ASSERT_TRUE(Edificio->ApriImpianto(3));
         },
         [&] { EXPECT_EQ(Edificio->CopiaImpianto(1, 1, &disegno_), 0); }, Distinte()},
        {"disegni degli elementi", [&] { Lavoro(); },
         [&] {
             TC_RANDOM_FILE store(Edificio->BaseLavoro());
             CambioDisegni cambio(store, Edificio->DatiEdificio);
             const std::string file = albero / "Temp/disegno.tmp";
             platform::WriteFileAtomic(file, Dati(1500, 0x47));
             FamigliaRecord& impianti = Impianto->Famiglia();
             // Record 0 is that of the first plant built. Its image is changed in memory only and
             // handed to Registra, not written from here.
             platform::Bytes immagine = impianti.LeggiRecord(0);
             const CatenaRDF nuova = cambio.Memorizza(file);
             // The old chain has to be read before the two SetI32 calls below put the new one in
             // its place; afterwards the image would give the new blocks as the old ones.
             const CatenaRDF vecchia{
                 immagine.I32(DatiImpianto::OffsetDisegno2D + DatiDisegno2D::OffsetPrimoBlocco),
                 immagine.I32(DatiImpianto::OffsetDisegno2D + DatiDisegno2D::OffsetUltimoBlocco)};
             immagine.SetI32(DatiImpianto::OffsetDisegno2D + DatiDisegno2D::OffsetPrimoBlocco,
                             nuova.Primo);
             immagine.SetI32(DatiImpianto::OffsetDisegno2D + DatiDisegno2D::OffsetUltimoBlocco,
                             nuova.Ultimo);
             // Registra needs the chain that Memorizza has already stored, and is given both
             // chains with the changed image; Concludi ends the change before the store is closed.
             cambio.Registra(impianti, 0, immagine, vecchia, nuova);
             cambio.Concludi();
             store.Chiudi();
         },
         Disegni({".IMP"})},
    };
    ControllaScambi(tabella);
}

} // namespace
