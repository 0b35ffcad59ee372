// The element drawings stored by the plan editor's save and by the generation, stopped at
// every file operation (killed, killed with a write torn in half, on a full disk, on an I/O
// error, on one that lasts through the retry of the records' write and then goes away, when
// freeing chains works again), then the job opened again: every generator, manifold and pipe
// run shows its drawing and its placement of before the command or of after it, whole, opening
// says nothing, no two elements or sheets share a piece of a drawing and nothing they name is
// on the free list; one more save then changes no other element. And what keeps a drawing
// from being freed or overwritten while something still names it: a chain that a sheet and an
// element both name, a chain named by a record no plant lists, the association window's write
// of a sheet after the editor saved, a copy to the element clipboard, a plant without a
// schematic.

#include "../CamminoGuasti.h"
#include "../OrdineSync.h"
#include "PiantaInModifica.h"
#include "model/CambioDisegni.h"
#include "model/RandomFile.h"
#include "plan/AssociazioneTavole.h"
#include "plan/AzzeraCad2D.h"
#include "plan/TavoleCAD.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace faults = platform::faults;
namespace fs = std::filesystem;
using namespace cammino_guasti;
using Dati = std::vector<std::uint8_t>;

// What a user sees of one element: its drawing and its placement.
struct StatoElemento {
    Dati Disegno;
    Dati Posizione;
    bool operator==(const StatoElemento&) const = default;
};

void PrintTo(const StatoElemento& s, std::ostream* os) {
    *os << "disegno di " << s.Disegno.size() << " byte";
}

class GuastiDisegni : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        faults::Disarm();
        Edificio->Nuovo();
        Genera();
        // A sheet background too, so that sheets and elements share one store.
        TC_VETTORIALE modello;
        TavoleCAD tavole(modello, *Edificio, *DriveTvl);
        ASSERT_FALSE(tavole.CaricaSfondoTavola(2));
        tavole.ScriviSfondoTavola(2);
        Edificio->Salva();
        lavoro_ = std::make_unique<Istantanea>(albero.Cartella(),
                                               std::vector<std::string>{"Lavori", "Temp"});
    }
    void TearDown() override {
        faults::Disarm();
        PiantaInModifica::TearDown();
    }

    // The files put back and the program started again on them.
    void Rimetti() {
        lavoro_->Ripristina();
        Riapri();
    }
    void Riapri() { ASSERT_TRUE(RiapriLavoro("PIANTA")); }

    // Every element of every plant, as a new list reads it from the records.
    std::vector<StatoElemento> Stato() {
        std::vector<StatoElemento> stato;
        TC_SCHEMA_SUP sup;
        sup.CreaElenco(0, -1);
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        for (const RecElementoSchema& e : sup.Elementi) {
            StatoElemento s;
            try {
                store.LeggiDati(e.PrimoBlocco, e.UltimoBlocco, s.Disegno);
            } catch (const platform::IoError& errore) {
                ADD_FAILURE() << errore.what();
            }
            s.Posizione = e.Posizione2D.ToBytes().vector();
            stato.push_back(std::move(s));
        }
        return stato;
    }

    // Each element's drawing moved and its placement changed: what a session of edits leaves
    // in the editor before "Salva".
    void Modifica(const std::vector<int>& elementi) {
        TC_VETTORIALE& v = Modello();
        for (const int e : elementi) {
            Attiva(e);
            const int l = e + 1;
            v.TraslaLivello(l, 10.0 + e, 5.0);
            v.Associazioni[l].ScostamentoPernoX += 3.0 + e;
            v.Associazioni[l].ValoreMemorizzato = static_cast<std::int16_t>(40 + e);
        }
    }

    // Walks a command over the job as SetUp left it (plus what `prima` does after the
    // reopening): after each stop the job opens with nothing to say, each element is as
    // before the command or as after it, nothing is shared; a background stored after that
    // changes no element, and a save of the editor after that shares nothing either.
    void Percorri(const std::function<void()>& prima, const std::function<void()>& comando) {
        const auto prepara = [&] {
            Rimetti();
            if (prima) prima();
        };
        prepara();
        const std::vector<StatoElemento> vecchio = Stato();
        prepara();
        comando();
        Riapri();
        const std::vector<StatoElemento> nuovo = Stato();
        ASSERT_EQ(vecchio.size(), nuovo.size());
        std::size_t cambiati = 0;
        for (std::size_t i = 0; i < vecchio.size(); ++i) cambiati += vecchio[i] != nuovo[i];
        ASSERT_GE(cambiati, 2u);

        cammino_guasti::Percorri(prepara, comando, [&](Esito esito, const Guasto& g) {
            // The program went on after the error box: the job is saved on leaving.
            if (g.Prosegue()) Edificio->Salva();
            const bool giornale = fs::exists(albero / ("Lavori/PIANTA" + std::string(".DGE")));
            Riapri();
            // Opening says nothing, or that it finished the switch it found under way.
            if (giornale) {
                ASSERT_EQ(avvisi.size(), 1u);
                EXPECT_NE(avvisi[0].find("era stato interrotto ed è stato completato"),
                          std::string::npos)
                    << avvisi[0];
            } else {
                EXPECT_TRUE(avvisi.empty()) << avvisi.front();
            }
            const std::vector<StatoElemento> s = Stato();
            ASSERT_EQ(s.size(), vecchio.size());
            // One switch: every element as before the command, or every one as after it.
            EXPECT_TRUE(s == vecchio || s == nuovo)
                << "alcuni elementi sono nuovi e altri no, o un elemento non è né il precedente "
                   "né il nuovo";
            if (esito == Esito::Fatto) EXPECT_EQ(s, nuovo);
            NessunaCatenaCondivisa();

            // A background stored next takes no record of any element, and one more save
            // of the editor shares none either.
            {
                TC_VETTORIALE modello;
                TavoleCAD tavole(modello, *Edificio, *DriveTvl);
                tavole.CaricaSfondoTavola(3);
                modello.TraslaLivello(0, 50, 50);
                tavole.ScriviSfondoTavola(3);
            }
            Riapri();
            EXPECT_EQ(Stato(), s) << "uno sfondo ha cambiato gli elementi";
            NessunaCatenaCondivisa();
            Apri(0);
            Salva();
            Riapri();
            EXPECT_EQ(Stato().size(), s.size());
            NessunaCatenaCondivisa();
        });
    }

    std::unique_ptr<Istantanea> lavoro_;
};

} // namespace

// Every element's drawing and placement changed in the editor, then "Salva".
TEST_F(GuastiDisegni, TheEditorsSaveLeavesEachElementOldOrNewWhole) {
    Percorri(
        [&] {
            Apri(0);
            Modifica({0, 1, 2, 3, 4});
        },
        [&] { Salva(); });
}

// Once the records name the new drawings, every old chain goes to the free list, and the
// next drawings stored take its records again rather than growing the store.
TEST_F(GuastiDisegni, TheEditorsSaveFreesTheOldDrawings) {
    Riapri();
    Apri(0);
    std::vector<CatenaRDF> vecchie;
    for (const RecElementoSchema& e : indice->Elementi)
        vecchie.push_back({e.PrimoBlocco, e.UltimoBlocco});
    Modifica({0, 1, 2, 3, 4});
    Salva();
    TC_RANDOM_FILE store(Edificio->BaseLavoro());
    const std::vector<std::int32_t> liberi = store.RecordLiberi();
    for (std::size_t i = 0; i < vecchie.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(indice->Elementi[i].PrimoBlocco, vecchie[i].Primo);
        EXPECT_NE(std::find(liberi.begin(), liberi.end(), vecchie[i].Primo), liberi.end());
        EXPECT_NE(std::find(liberi.begin(), liberi.end(), vecchie[i].Ultimo), liberi.end());
    }
    const std::int32_t record = store.NuovoRecordIDF();
    store.Chiudi();
    Modifica({0, 1, 2, 3, 4});
    Salva();
    TC_RANDOM_FILE dopo(Edificio->BaseLavoro());
    EXPECT_EQ(dopo.NuovoRecordIDF(), record);
    NessunaCatenaCondivisa();
}

// The generation draws anew a manifold whose branch count changed and a pipe run whose
// drawing was reset, beside the drawings of the others.
TEST_F(GuastiDisegni, TheGenerationLeavesEachElementOldOrNewWhole) {
    Percorri(
        [&] {
            TC_SCHEMA_SUP sup;
            sup.CreaElenco(0, -1);
            TC_CollettoreBase col;
            col.AssegnaFile();
            col.Leggi(sup.Elementi[4].NumeroRecord);
            col.AggiungiDerivazione();
            col.Scrivi(sup.Elementi[4].NumeroRecord);
            TC_TRONCHI tronco;
            tronco.AssegnaFile();
            tronco.LeggiTronco(sup.Elementi[3].NumeroRecord);
            tronco.AzzeraPosizione();
            tronco.ScriviTronco(sup.Elementi[3].NumeroRecord);
        },
        [&] { GeneraSchemi2D(false, true); });
}

namespace {

// The chain of a drawing that something else names too.
class CateneNominate : public GuastiDisegni {
protected:
    std::vector<std::int32_t> Liberi() {
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        return store.RecordLiberi();
    }
    static bool Contiene(const std::vector<std::int32_t>& v, std::int32_t r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    }
    // The sheet background's chain, given to a pipe run's record too (as a damaged job has it).
    CatenaRDF CondividiSfondo(const RecElementoSchema& e) {
        const TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
        TC_TRONCHI tronco;
        tronco.AssegnaFile();
        tronco.LeggiTronco(e.NumeroRecord);
        tronco.RecTronco.DatiDisegno2D.PrimoBlocco = t.PrimoBlocco;
        tronco.RecTronco.DatiDisegno2D.UltimoBlocco = t.UltimoBlocco;
        tronco.ScriviTronco(e.NumeroRecord);
        return {t.PrimoBlocco, t.UltimoBlocco};
    }
    Dati Disegno(CatenaRDF c) {
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        Dati d;
        store.LeggiDati(c.Primo, c.Ultimo, d);
        return d;
    }
};

} // namespace

// A new background of a sheet whose old chain a pipe run also names: the old chain stays
// whole for the pipe run, off the free list.
TEST_F(CateneNominate, ABackgroundAnElementAlsoNamesIsNotFreed) {
    Riapri();
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    const CatenaRDF condivisa = CondividiSfondo(sup.Elementi[3]);
    const Dati disegno = Disegno(condivisa);
    TC_VETTORIALE modello;
    TavoleCAD tavole(modello, *Edificio, *DriveTvl);
    ASSERT_TRUE(tavole.CaricaSfondoTavola(2));
    modello.TraslaLivello(0, 30, 30);
    tavole.ScriviSfondoTavola(2);
    EXPECT_NE(Edificio->DatiEdificio.Tavole[1].PrimoBlocco, condivisa.Primo);
    EXPECT_FALSE(Contiene(Liberi(), condivisa.Primo));
    EXPECT_FALSE(Contiene(Liberi(), condivisa.Ultimo));
    EXPECT_EQ(Disegno(condivisa), disegno);
}

// The editor's save of that pipe run, whose old chain the sheet names: the sheet keeps its
// background. And a chain named only by a record that no plant lists (a deleted element) is
// never freed either: the editor's save of the element that named it last frees it only once
// nothing names it.
TEST_F(CateneNominate, AnElementsOldDrawingThatASheetOrAnUnlistedRecordNamesIsNotFreed) {
    Riapri();
    {
        TC_SCHEMA_SUP sup;
        sup.CreaElenco(0, -1);
        const CatenaRDF condivisa = CondividiSfondo(sup.Elementi[3]);
        const Dati sfondo = Disegno(condivisa);
        Apri(3);
        Modifica({3});
        Salva();
        EXPECT_NE(indice->Elementi[3].PrimoBlocco, condivisa.Primo);
        EXPECT_FALSE(Contiene(Liberi(), condivisa.Primo));
        EXPECT_EQ(Disegno(condivisa), sfondo);
    }
    // The pipe run's record copied into a record of the file that nothing lists.
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    const RecElementoSchema& e = sup.Elementi[3];
    const CatenaRDF vecchia{e.PrimoBlocco, e.UltimoBlocco};
    TC_TRONCHI tronchi;
    tronchi.AssegnaFile();
    Dati tro = platform::ReadWholeFile(tronchi.Famiglia().FileDati());
    const Dati record(tro.begin() + e.NumeroRecord * RecTronco::Size,
                      tro.begin() + (e.NumeroRecord + 1) * RecTronco::Size);
    tro.insert(tro.end(), record.begin(), record.end());
    platform::WriteFileAtomic(tronchi.Famiglia().FileDati(), tro);
    Apri(3);
    Modifica({3});
    Salva();
    EXPECT_NE(indice->Elementi[3].PrimoBlocco, vecchia.Primo);
    EXPECT_FALSE(Contiene(Liberi(), vecchia.Primo));
    // Without that record, the next save frees the chain it replaces.
    tro = platform::ReadWholeFile(tronchi.Famiglia().FileDati());
    tro.resize(tro.size() - RecTronco::Size);
    platform::WriteFileAtomic(tronchi.Famiglia().FileDati(), tro);
    const CatenaRDF salvata{indice->Elementi[3].PrimoBlocco, indice->Elementi[3].UltimoBlocco};
    Apri(3);
    Modifica({3});
    Salva();
    EXPECT_TRUE(Contiene(Liberi(), salvata.Primo));
    EXPECT_TRUE(Contiene(Liberi(), salvata.Ultimo));
    NessunaCatenaCondivisa();
}

// The association window read the generator's and a pipe run's records at the click; the
// editor saved both since. Assigning them to a sheet writes the sheet only: the records keep
// the drawings and placements the editor saved, which the old chains no longer hold.
TEST_F(GuastiDisegni, AssigningASheetAfterTheEditorSavedKeepsTheSavedDrawings) {
    Riapri();
    AssociazioneTavole a;
    ASSERT_TRUE(a.CaricaImpianto(1));
    a.DopoSelezione();
    NodoSchema* radice = a.SchemaLavoro.Nodi[0].get();
    Apri(0);
    Modifica({0, 3});
    Salva();
    Riapri();
    const std::vector<StatoElemento> salvato = Stato();
    ASSERT_TRUE(a.AssegnaTavola(3));
    a.SchemaLavoro.Seleziona(false, radice, 0, 1);
    a.DopoSelezione();
    Apri(0);
    Modifica({3});
    Salva();
    Riapri();
    std::vector<StatoElemento> dopo = Stato();
    ASSERT_TRUE(a.AssegnaTavola(3));
    a.ScriviSchema();
    Riapri();
    EXPECT_EQ(Stato(), dopo);
    EXPECT_NE(dopo[0], StatoElemento{});
    EXPECT_EQ(dopo[0], salvato[0]);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, 3);
    ASSERT_EQ(sup.Elementi.size(), 2u);
    EXPECT_EQ(sup.Elementi[0].Tipo, RecElementoSchema::Generatore);
    EXPECT_EQ(sup.Elementi[1].Tipo, RecElementoSchema::Tronco);
    NessunaCatenaCondivisa();
}

// "Copia elemento nella lavagna" and a paste keep the placement in the editor: no record file
// changes until "Salva".
TEST_F(GuastiDisegni, TheElementClipboardWritesNoRecord) {
    Riapri();
    Apri(1);
    Modifica({1});
    const Immagine prima = Fotografa(albero.Cartella(), {"Lavori"});
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    Attiva(2);
    ASSERT_TRUE(modifica->IncollaDallaLavagna());
    EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori"}), prima);
}

// A plant listed without a schematic (a damaged job) after plant 1: resetting the drawings,
// generating them and listing the elements use its own record, never plant 1's.
TEST_F(GuastiDisegni, APlantWithoutASchematicIsNeverWrittenOverThePlantBeforeIt) {
    Riapri();
    TC_IMPIANTO secondo;
    secondo.AssegnaFileProgetto();
    DatiImpianto d;
    Impianto->DatiDefault(2, d);
    d.DescrizioneImpianto = "senza schema";
    secondo.DatiImpianto = d;
    const std::int32_t record = secondo.NuovoRecord();
    Edificio->Salva();
    Riapri();
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    TC_IMPIANTO primo;
    primo.AssegnaFileProgetto();
    ASSERT_EQ(primo.Carica(1), 0);
    const Dati recordPrimo = primo.DatiImpianto.ToBytes().vector();

    GeneraSchemi2D(false, true);
    ASSERT_EQ(primo.Carica(1), 0);
    EXPECT_EQ(primo.DatiImpianto.ToBytes().vector(), recordPrimo);
    ASSERT_EQ(secondo.LeggiRecord(record), 0);
    EXPECT_NE(secondo.DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(2, -1);
    ASSERT_EQ(sup.Elementi.size(), 1u);
    EXPECT_EQ(sup.Elementi[0].NumeroRecord, record);

    AzzeraSchemi2D();
    ASSERT_EQ(secondo.LeggiRecord(record), 0);
    EXPECT_EQ(secondo.DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
    EXPECT_EQ(secondo.DatiImpianto.DescrizioneImpianto, "senza schema");
    ASSERT_EQ(primo.Carica(1), 0);
    EXPECT_EQ(primo.DatiImpianto.DescrizioneImpianto, "Nuovo");
    EXPECT_EQ(primo.DatiImpianto.NumeroImpianto, 1);
}

// The plan's switches, run once with the file layer recording: the element drawings' journal
// and the records it switches, and a sheet background named by the job file, each come after
// what they rely on is on disk.
TEST_F(GuastiDisegni, ThePlanSwitchesSyncWhatTheirStepsRelyOnBeforeThem) {
    using namespace ordine_sync;
    const auto rimetti = [&] { Rimetti(); };
    ControllaScambi({
        {"salvataggio dell'editor della pianta",
         [&] {
             Rimetti();
             Apri(0);
             Modifica({0, 1, 2, 3, 4});
         },
         [&] { Salva(); }, Disegni({".COL"})},
        {"sfondo di una tavola", rimetti,
         [&] {
             TC_VETTORIALE modello;
             TavoleCAD tavole(modello, *Edificio, *DriveTvl);
             tavole.CaricaSfondoTavola(2);
             modello.TraslaLivello(0, 50, 50);
             tavole.ScriviSfondoTavola(2);
         },
         FileIntero(".TVL")},
    });
}

// The editor's save stopped once its journal is written, before any record follows it, then
// the job opened again: the switch is finished, every element new, and the user told. A record
// changed since by another hand (its place taken again), or a journal that does not read, is
// reported and nothing is written on its word.
TEST_F(GuastiDisegni, AnInterruptedSaveOfTheDrawingsIsFinishedOnOpeningOrReported) {
    const std::string giornale = "Lavori/PIANTA.DGE";
    const std::vector<std::string> record = {"Lavori/PIANTA.IMP", "Lavori/PIANTA.COL",
                                             "Lavori/PIANTA.TRO"};
    const auto prepara = [&] {
        Rimetti();
        Apri(0);
        Modifica({0, 1, 2, 3, 4});
    };
    prepara();
    Salva();
    Riapri();
    const std::vector<StatoElemento> nuovo = Stato();
    // The first operation after which the journal is there.
    std::uint64_t dove = 0;
    for (std::uint64_t k = 1; k < 2000 && dove == 0; ++k) {
        prepara();
        faults::Arm(k, faults::Mode::Kill);
        const Esito esito = cammino_guasti::Esegui([&] { Salva(); });
        faults::Disarm();
        ASSERT_EQ(esito, Esito::Fermato);
        if (albero.Esiste(giornale)) dove = k;
    }
    ASSERT_NE(dove, 0u);
    struct Caso {
        const char* nome;
        std::function<void()> dopoArresto;
        const char* detto;
        bool completato;
        bool giornaleResta = false; // kept for an open that can finish it
    };
    const Caso casi[] = {
        {"nulla è cambiato", [] {}, "era stato interrotto ed è stato completato", true},
        // Nothing is written while one of the files cannot be: the message names it, and the
        // open after it is writable again finishes the switch.
        {"un file dei record reso di sola lettura",
         [&] {
             fs::permissions(albero / "Lavori/PIANTA.COL",
                             fs::perms::owner_read | fs::perms::group_read);
         },
         "PIANTA.COL: il file è di sola lettura", false, true},
        {"un record cambiato da allora",
         [&] {
             Dati col = albero.LeggiBytes("Lavori/PIANTA.COL");
             for (std::size_t i = 0; i < col.size(); i += TC_CollettoreBase::DimensioneRecord)
                 col[i + 7] ^= 0x5A;
             albero.ScriviBytes("Lavori/PIANTA.COL", col);
         },
         "i file degli elementi sono stati cambiati da allora", false},
        {"un registro che non si legge",
         [&] {
             Dati g = albero.LeggiBytes(giornale);
             g.resize(g.size() / 2);
             albero.ScriviBytes(giornale, g);
         },
         "non è leggibile", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        prepara();
        faults::Arm(dove, faults::Mode::Kill);
        ASSERT_EQ(cammino_guasti::Esegui([&] { Salva(); }), Esito::Fermato);
        faults::Disarm();
        ASSERT_TRUE(albero.Esiste(giornale));
        c.dopoArresto();
        std::vector<Dati> prima;
        for (const std::string& r : record) prima.push_back(albero.LeggiBytes(r));
        Riapri();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find(c.detto), std::string::npos) << avvisi[0];
        EXPECT_EQ(avvisi[0].find("Il salvataggio dei disegni degli elementi del lavoro PIANTA"), 0u)
            << avvisi[0];
        EXPECT_EQ(albero.Esiste(giornale), c.giornaleResta);
        if (c.completato) {
            EXPECT_EQ(Stato(), nuovo);
            NessunaCatenaCondivisa();
        } else {
            for (std::size_t i = 0; i < record.size(); ++i)
                EXPECT_EQ(albero.LeggiBytes(record[i]), prima[i]) << record[i];
        }
        if (c.giornaleResta) {
            fs::permissions(albero / "Lavori/PIANTA.COL",
                            fs::perms::owner_read | fs::perms::owner_write);
            Riapri();
            ASSERT_EQ(avvisi.size(), 1u);
            EXPECT_NE(avvisi[0].find("era stato interrotto ed è stato completato"),
                      std::string::npos)
                << avvisi[0];
            EXPECT_FALSE(albero.Esiste(giornale));
            EXPECT_EQ(Stato(), nuovo);
        }
    }
}
