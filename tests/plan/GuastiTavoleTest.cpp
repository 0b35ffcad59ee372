// The sheet commands and the association window's schematic copies stopped at every file
// operation (killed, killed with a write torn in half, on a full disk, on an I/O error), then
// the job opened again: every sheet shows its background of before the command or of after
// it, whole, the association's plant its schematic of before or after, and no two sheets or
// plants share data, not even after one more background is stored. And the refusals that keep
// a write from landing where another sheet or plant points: a schematic file or a block-store
// index that is missing.

#include "../CamminoGuasti.h"
#include "LavoroPianta.h"
#include "drawing/Vettoriale.h"
#include "model/DriveTvl.h"
#include "model/RandomFile.h"
#include "model/StatoImpianti.h"
#include "plan/AssociazioneTavole.h"
#include "plan/TavoleCAD.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;
using namespace cammino_guasti;
using Dati = std::vector<std::uint8_t>;

// Layer 0 becomes one molecule of that name, a line.
void Sfondo(TC_VETTORIALE& v, const std::string& nome) {
    v.SvuotaLivello(0);
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(0, -1, 0, 0, m);
    m.Nome = nome;
    TMolecolaRec* p = v.AggiungiMolecola(0, std::move(m));
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Linea, 0, 0, e);
    TC_VETTORIALE::AggiungiVertice(e, 0, 0);
    TC_VETTORIALE::AggiungiVertice(e, 10, 10);
    TC_VETTORIALE::AggiungiEntita(*p, std::move(e));
}

// What a user sees of the sheets: the count, and each entry with its background's bytes (the
// block numbers left out: a whole background may lie in other records).
struct StatoTavole {
    std::uint16_t Numero = 0;
    std::vector<Dati> Voci;
    std::vector<Dati> Sfondi;
    bool operator==(const StatoTavole&) const = default;
};

// A job named PIANTA, opened again as the program would after a stop.
class LavoroRiaperto : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        faults::Disarm();
        Edificio->Nuovo();
    }
    void TearDown() override {
        faults::Disarm();
        LavoroPianta::TearDown();
    }

    void RiapriLavoro() { ASSERT_TRUE(LavoroPianta::RiapriLavoro("PIANTA")); }
};

class GuastiTavole : public LavoroRiaperto {
protected:
    void SetUp() override {
        LavoroRiaperto::SetUp();
        Edificio->DatiEdificio.NumeroTavole = 3;
        Edificio->Salva();
        ApriTavole();
        Sfondo(*modello_, "due");
        tavole_->ScriviSfondoTavola(2);
        Sfondo(*modello_, "tre");
        tavole_->ScriviSfondoTavola(3);
        Sfondo(*modello_, "lavagna");
        tavole_->CopiaSfondo();
        lavori_ =
            std::make_unique<Istantanea>(albero.Cartella(), std::vector<std::string>{"Lavori"});
        temp_ = std::make_unique<Istantanea>(albero.Cartella(), std::vector<std::string>{"Temp"});
    }
    void TearDown() override {
        tavole_.reset();
        LavoroRiaperto::TearDown();
    }

    void ApriTavole() {
        tavole_.reset();
        modello_ = std::make_unique<TC_VETTORIALE>();
        tavole_ = std::make_unique<TavoleCAD>(*modello_, *Edificio, *DriveTvl);
    }

    void Riapri() {
        tavole_.reset();
        RiapriLavoro();
        ApriTavole();
    }

    StatoTavole Stato() {
        StatoTavole s;
        s.Numero = Edificio->DatiEdificio.NumeroTavole;
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        for (const TavolaCAD& t : Edificio->DatiEdificio.Tavole) {
            TavolaCAD senzaBlocchi = t;
            senzaBlocchi.PrimoBlocco = senzaBlocchi.UltimoBlocco = 0;
            s.Voci.push_back(senzaBlocchi.ToBytes().vector());
            Dati sfondo;
            try {
                store.LeggiDati(t.PrimoBlocco, t.UltimoBlocco, sfondo);
            } catch (const platform::IoError& e) {
                ADD_FAILURE() << t.Nome << ": " << e.what();
            }
            s.Sfondi.push_back(std::move(sfondo));
        }
        return s;
    }

    // The drawings the clipboard files may hold after a stop: whole, one of those known.
    void LavagneIntere(const std::set<Dati>& note) {
        for (const std::string f : {"Temp/tavola.tmp", "Temp/tavolaUndo.tmp"})
            if (albero.Esiste(f)) EXPECT_EQ(note.count(albero.LeggiBytes(f)), 1u) << f;
    }

    // Walks a sheet command: after each stop the job reopens with every sheet as before the
    // command or as after it (or opening says what is wrong), the clipboard files whole,
    // nothing shared; one more background stored on sheet 5 changes no other sheet.
    void Percorri(const std::function<void()>& prima, const std::function<void()>& comando) {
        const auto prepara = [&] {
            lavori_->Ripristina();
            temp_->Ripristina();
            Riapri();
            if (prima) prima();
        };
        std::set<Dati> note;
        const auto lavagne = [&] {
            for (const std::string f : {"Temp/tavola.tmp", "Temp/tavolaUndo.tmp"})
                if (albero.Esiste(f)) note.insert(albero.LeggiBytes(f));
        };
        prepara();
        lavagne();
        const StatoTavole vecchio = Stato();
        prepara();
        comando();
        lavagne();
        Riapri();
        const StatoTavole nuovo = Stato();
        ASSERT_NE(vecchio, nuovo);
        for (const StatoTavole* s : {&vecchio, &nuovo})
            for (const Dati& d : s->Sfondi)
                if (!d.empty()) note.insert(d);

        cammino_guasti::Percorri(prepara, comando, [&](Esito, const Guasto& g) {
            // The program went on after the error box: the job is saved on leaving.
            if (g.Prosegue()) Edificio->Salva();
            Riapri();
            const StatoTavole s = Stato();
            EXPECT_TRUE(s == vecchio || s == nuovo || !avvisi.empty())
                << "le tavole non sono né le precedenti né le nuove, e nessun messaggio";
            LavagneIntere(note);
            NessunaCatenaCondivisa();

            Sfondo(*modello_, "dopo");
            tavole_->ScriviSfondoTavola(5);
            Riapri();
            StatoTavole dopo = Stato();
            EXPECT_NE(dopo.Sfondi[4], s.Sfondi[4]);
            dopo.Sfondi[4] = s.Sfondi[4];
            EXPECT_TRUE(dopo == s) << "un altro sfondo ha cambiato le altre tavole";
            NessunaCatenaCondivisa();
        });
    }

    std::unique_ptr<TC_VETTORIALE> modello_;
    std::unique_ptr<TavoleCAD> tavole_;
    std::unique_ptr<Istantanea> lavori_, temp_;
};

} // namespace

TEST_F(GuastiTavole, StoringABackgroundOverAnother) {
    Percorri({}, [&] {
        Sfondo(*modello_, "nuova due");
        tavole_->ScriviSfondoTavola(2);
    });
}

TEST_F(GuastiTavole, StoringTheFirstBackgroundOfASheet) {
    Percorri({}, [&] {
        Sfondo(*modello_, "uno");
        tavole_->ScriviSfondoTavola(1);
    });
}

TEST_F(GuastiTavole, ApplyingAnImportedDrawingWithItsScaleAndOrigin) {
    Percorri(
        [&] {
            // What the CAD window left: the calibrated drawing in the temporary file.
            TC_VETTORIALE cad;
            cad.NomeFileTemp = tavole_->FileTemp();
            Sfondo(cad, "pianta importata");
            cad.SalvaDisegnoTemp(0);
        },
        [&] { tavole_->ApplicaImportazione(3, 0.02, 100, 200, "pianta.dxf"); });
}

TEST_F(GuastiTavole, PastingTheClipboard) {
    Percorri({}, [&] {
        ASSERT_TRUE(tavole_->CaricaSfondoTavola(2));
        tavole_->IncollaSfondo(2);
    });
}

TEST_F(GuastiTavole, UndoingAPaste) {
    Percorri(
        [&] {
            ASSERT_TRUE(tavole_->CaricaSfondoTavola(2));
            ASSERT_TRUE(tavole_->IncollaSfondo(2));
        },
        [&] { tavole_->AnnullaIncollaSfondo(2); });
}

TEST_F(GuastiTavole, AddingASheetAndSaving) {
    Percorri({}, [&] {
        ASSERT_TRUE(tavole_->NuovaTavola());
        Edificio->Salva();
    });
}

TEST_F(GuastiTavole, RemovingTheLastSheetAndSaving) {
    Percorri({}, [&] {
        ASSERT_TRUE(tavole_->RimuoviUltimaTavola());
        Edificio->Salva();
    });
}

// A store that fails before the job file points at the new chain (the job file read-only)
// leaves the entry, the job file and the old background as they were; nothing is freed.
TEST_F(GuastiTavole, AFailedSwitchLeavesTheOldBackgroundStoredAndNothingFreed) {
    Riapri();
    const TavolaCAD prima = Edificio->DatiEdificio.Tavole[1];
    const Dati lavoro = platform::ReadWholeFile(Edificio->FileLavoro());
    fs::permissions(platform::NativePath(Edificio->FileLavoro()), fs::perms::owner_read);
    Sfondo(*modello_, "mai");
    EXPECT_THROW(tavole_->ScriviSfondoTavola(2), platform::IoError);
    fs::permissions(platform::NativePath(Edificio->FileLavoro()),
                    fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Edificio->DatiEdificio.Tavole[1].ToBytes(), prima.ToBytes());
    EXPECT_EQ(platform::ReadWholeFile(Edificio->FileLavoro()), lavoro);
    {
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        EXPECT_TRUE(store.RecordLiberi().empty());
    }
    ASSERT_TRUE(tavole_->CaricaSfondoTavola(2));
    ASSERT_EQ(modello_->Molecole(0).size(), 1u);
    EXPECT_EQ(modello_->Molecole(0).front().Nome, "due");
    NessunaCatenaCondivisa();
}

// The undo of a paste goes through the file layer: a failure of its rename is an Italian
// reason and leaves both clipboard files as they were.
TEST_F(GuastiTavole, TheUndoOfAPasteFailsWithAnItalianReasonAndChangesNothing) {
    Riapri();
    ASSERT_TRUE(tavole_->CaricaSfondoTavola(2));
    ASSERT_TRUE(tavole_->IncollaSfondo(2));
    const Dati lavagna = albero.LeggiBytes("Temp/tavola.tmp");
    const Dati undo = albero.LeggiBytes("Temp/tavolaUndo.tmp");
    faults::Arm(1, faults::Mode::Fail, EIO);
    try {
        tavole_->AnnullaIncollaSfondo(2);
        ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.operation(), "rinomina");
        EXPECT_EQ(e.reason(), "errore di lettura o scrittura del disco");
    }
    faults::Disarm();
    EXPECT_EQ(albero.LeggiBytes("Temp/tavola.tmp"), lavagna);
    EXPECT_EQ(albero.LeggiBytes("Temp/tavolaUndo.tmp"), undo);

    // Then undone: the clipboard holds the background replaced, the undo file the pasted one.
    ASSERT_TRUE(tavole_->AnnullaIncollaSfondo(2));
    EXPECT_EQ(albero.LeggiBytes("Temp/tavola.tmp"), undo);
    EXPECT_EQ(albero.LeggiBytes("Temp/tavolaUndo.tmp"), lavagna);
    EXPECT_EQ(modello_->Molecole(0).front().Nome, "due");
}

// With the block store's index gone, opening says so; storing a background is refused before
// anything is written, and the data file stays as it was.
TEST_F(GuastiTavole, ABackgroundIsNotStoredOverAStoreWithoutItsIndex) {
    fs::remove(platform::NativePath(Edificio->BaseLavoro() + ".IDF"));
    const Dati rdf = platform::ReadWholeFile(Edificio->BaseLavoro() + ".RDF");
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("archivio dei disegni: manca il file indice"), std::string::npos)
        << avvisi[0];
    Sfondo(*modello_, "nuova");
    try {
        tavole_->ScriviSfondoTavola(4);
        ADD_FAILURE() << "stored";
    } catch (const platform::IoError& e) {
        EXPECT_NE(e.reason().find("manca il file indice"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(Edificio->DatiEdificio.Tavole[3].PrimoBlocco, -1);
    EXPECT_FALSE(platform::FileExists(Edificio->BaseLavoro() + ".IDF"));
    EXPECT_EQ(platform::ReadWholeFile(Edificio->BaseLavoro() + ".RDF"), rdf);
    // A sheet without a background of its own still shows the gallery's.
#ifdef TALVO_WORKTREE_DIR
    fs::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                  albero / "Archivi/GalleriaSimboli.brn");
    EXPECT_FALSE(tavole_->CaricaSfondoTavola(4));
#endif
}

namespace {

// Three plants of one shape: the generator on sheet 3, at the root a manifold on sheet 2 and
// a run on sheet 2 to node 1, which has a run on sheet 4.
class GuastiAssociazione : public LavoroRiaperto {
protected:
    void SetUp() override {
        LavoroRiaperto::SetUp();
        for (int i = 0; i < 3; ++i) {
            Costruttore& c = NuovoSchema();
            ComponenteSchema& k = Collettore1(c.Radice(), 2, 2);
            NodoSchema& n1 = Tronco(c.Radice(), 2);
            Tronco(n1, 4);
            schema->Intestazione.Tavola = 3;
            k.Tavola = 2;
            c.Radice().Rami[0]->Tavola = 2;
            n1.Rami[0]->Tavola = 4;
            Registra(3);
        }
        Edificio->Salva();
        lavori_ =
            std::make_unique<Istantanea>(albero.Cartella(), std::vector<std::string>{"Lavori"});
    }
    void Riapri() { RiapriLavoro(); }

    std::string Sci() const { return Edificio->BaseLavoro() + ".SCI"; }

    // Plant 2's generator, manifold and first run go to sheet `tavola`; then "Applica".
    static void Associa(std::int32_t tavola) {
        AssociazioneTavole a;
        ASSERT_TRUE(a.CaricaImpianto(2));
        a.DopoSelezione();
        ASSERT_TRUE(a.AssegnaTavola(tavola));
        NodoSchema* radice = a.SchemaLavoro.Nodi[0].get();
        a.SchemaLavoro.Seleziona(false, radice, 1, 0);
        ASSERT_TRUE(a.AssegnaTavola(tavola));
        a.SchemaLavoro.Seleziona(false, radice, 0, 1);
        a.DopoSelezione();
        ASSERT_TRUE(a.AssegnaTavola(tavola));
        a.ScriviSchema();
    }

    std::unique_ptr<Istantanea> lavori_;
};

// The sheets of plant 2's three elements in its schematic (generator, manifold, first run)
// and in their records; each field must be the old or the new value on its own.
struct TavoleAssociate {
    std::int32_t Schema[3];
    std::int32_t Record[3];
};

TavoleAssociate Associate(const StatoImpianto& s) {
    TC_SCHEMA_BASE schema;
    schema.CaricaStream(s.Schema, "impianto 2");
    NodoSchema& radice = *schema.Nodi[0];
    return {{schema.Intestazione.Tavola, radice.Componenti[0]->Tavola, radice.Rami[0]->Tavola},
            {DatiImpianto::FromBytes(platform::Bytes(s.Record)).DatiDisegno2D.Tavola,
             DatiCollettore::FromBytes(
                 platform::Bytes(
                     Dati(s.Collettori[0].begin(), s.Collettori[0].begin() + DatiCollettore::Size)))
                 .Tavola,
             RecTronco::FromBytes(platform::Bytes(s.Tronchi[0])).DatiDisegno2D.Tavola}};
}

} // namespace

// After a stop the other plants and every byte of .SCI outside plant 2's place are as they
// were, and each sheet field of plant 2, in its schematic and in its records, is the old or
// the new one; no two plants share anything.
TEST_F(GuastiAssociazione, AssigningSheetsAndApplyingLeavesEachFieldOldOrNew) {
    const auto prepara = [&] {
        lavori_->Ripristina();
        Riapri();
    };
    prepara();
    const std::vector<StatoImpianto> vecchio = StatoImpianti();
    const Dati sciPrima = platform::ReadWholeFile(Sci());
    const TavoleAssociate prima = Associate(vecchio[1]);
    EXPECT_EQ(prima.Schema[0], 3);
    EXPECT_EQ(prima.Record[1], 2);
    const std::int64_t da = vecchio[1].PosizioneSCI, a = da + vecchio[1].LunghezzaSCI;

    cammino_guasti::Percorri(
        prepara, [] { Associa(5); },
        [&](Esito, const Guasto& g) {
            if (g.Prosegue()) Edificio->Salva();
            Riapri();
            const std::vector<StatoImpianto> stati = StatoImpianti();
            ASSERT_EQ(stati.size(), 3u);
            EXPECT_EQ(stati[0], vecchio[0]);
            EXPECT_EQ(stati[2], vecchio[2]);
            ASSERT_TRUE(stati[1].Aperto);
            const TavoleAssociate dopo = Associate(stati[1]);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_TRUE(dopo.Schema[i] == prima.Schema[i] || dopo.Schema[i] == 5);
                EXPECT_TRUE(dopo.Record[i] == prima.Record[i] || dopo.Record[i] == 5);
            }
            const Dati sci = platform::ReadWholeFile(Sci());
            ASSERT_EQ(sci.size(), sciPrima.size());
            EXPECT_TRUE(std::equal(sci.begin(), sci.begin() + da, sciPrima.begin()));
            EXPECT_TRUE(std::equal(sci.begin() + a, sci.end(), sciPrima.begin() + a));
            NessunaCondivisione(stati);
        });
}

// The association window's write of a plant's schematic lands only at the plant's own place
// of an existing .SCI: with the file gone (a new file would put plant 2's schematic where plant
// 1 points) or with the plant's record pointing elsewhere by now (built again at the end), it is
// refused with a message; nothing is created or written, and the pending copies go, the
// records keeping the sheets.
TEST_F(GuastiAssociazione, ASchematicIsOnlyWrittenAtItsOwnPlaceOfAnExistingFile) {
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
        const char* motivo;
    };
    const Caso casi[] = {
        {"file mancante", [&] { fs::remove(platform::NativePath(Sci())); },
         "manca il file degli schemi: lo schema dell'impianto 2 non è stato scritto"},
        {"posto cambiato",
         [&] {
             TC_IMPIANTO i;
             i.AssegnaFileProgetto();
             ASSERT_EQ(i.Carica(2), 0);
             Dati sci = platform::ReadWholeFile(Sci());
             const auto posto = sci.begin() + i.DatiImpianto.PosizioneSCI;
             const Dati schema(posto, posto + i.DatiImpianto.LunghezzaSCI);
             i.DatiImpianto.PosizioneSCI = static_cast<std::int32_t>(sci.size());
             sci.insert(sci.end(), schema.begin(), schema.end());
             platform::WriteFileAtomic(Sci(), sci);
             i.ScriviRecord(*i.Famiglia().LeggiVoce(1));
         },
         "l'impianto non occupa più quel posto nel file degli schemi: lo schema dell'impianto 2 "
         "non è stato scritto"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        lavori_->Ripristina();
        Riapri();
        AssociazioneTavole a;
        ASSERT_TRUE(a.CaricaImpianto(2));
        a.DopoSelezione();
        ASSERT_TRUE(a.AssegnaTavola(5));
        c.guasta();
        const bool esiste = platform::FileExists(Sci());
        const Dati sci = esiste ? platform::ReadWholeFile(Sci()) : Dati{};
        try {
            a.ScriviSchema();
            ADD_FAILURE() << "written";
        } catch (const platform::IoError& e) {
            EXPECT_EQ(e.reason(), c.motivo);
        }
        ASSERT_EQ(platform::FileExists(Sci()), esiste);
        if (esiste) EXPECT_EQ(platform::ReadWholeFile(Sci()), sci);
        EXPECT_FALSE(a.CopiePendenti());
        EXPECT_EQ(a.ImpiantoLavoro.DatiImpianto.DatiDisegno2D.Tavola, 5);
    }
}
