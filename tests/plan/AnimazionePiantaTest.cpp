// The animation export of a sheet's element drawings: the association record's layout and its
// references (entities the drawing file leaves out, of every kind, before the ones named), the
// three files of an export on a generated plan with a hooked branch, the store growing from
// one export to the next, links at the files replaced and never followed, a store that is not
// sound refused with nothing written, and an export stopped at each of its file operations.

#include "plan/AnimazionePianta.h"
#include "../AnimazioneLetta.h"
#include "../CamminoGuasti.h"
#include "../EntitaLasciateFuori.h"
#include "PiantaInModifica.h"
#include "plan/RecAssociazioneAnimazione.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using animazione_letta::ControllaAnimazione;
using animazione_letta::Coppie;

std::vector<std::int32_t> Campi(const RecAssociazioneAnimazione::Voce& v) {
    return {v.NumeroTubo,
            v.Tubo,
            v.Attacco,
            v.Terminale,
            v.TestoNumero,
            v.Diagonali,
            v.LegendaTerminale,
            v.LegendaTubo,
            v.EtichettaNomeLocale,
            v.EtichettaCodiceLocale,
            v.NumeroCircuito,
            v.PrimaEtichetta,
            v.SecondaEtichetta};
}

// A hand-made record: the header's fields, then entry j's 13 fields holding 1000 j + k.
TEST(RecAssociazioneAnimazione, FieldsAtTheirOffsets) {
    platform::Bytes b(768);
    b.SetI32(0, 7);
    b.SetI32(4, 11);
    b.SetI32(8, 12);
    b.SetI32(12, 13);
    b.SetI32(16, 5);
    b.SetI16(20, -3);
    b.SetU16(22, 0xBEEF); // filler: kept as the image holds it
    b.SetF64(24, 1.5);
    b.SetF64(32, -2.25);
    for (int j = 1; j <= 14; ++j)
        for (int k = 0; k < 13; ++k)
            b.SetI32(40 + 52 * static_cast<std::size_t>(j - 1) + 4 * static_cast<std::size_t>(k),
                     1000 * j + k);

    const RecAssociazioneAnimazione r = RecAssociazioneAnimazione::FromBytes(b);
    EXPECT_EQ(r.NumeroElemento, 7);
    EXPECT_EQ(r.LegendaPrincipale, 11);
    EXPECT_EQ(r.SecondaLegenda, 12);
    EXPECT_EQ(r.TerzaLegenda, 13);
    EXPECT_EQ(r.NumeroCircuiti, 5);
    EXPECT_EQ(r.ValoreMemorizzato, -3);
    EXPECT_EQ(r.ScostamentoPernoX, 1.5);
    EXPECT_EQ(r.ScostamentoPernoY, -2.25);
    for (int j = 1; j <= 14; ++j) {
        std::vector<std::int32_t> attesi;
        for (int k = 0; k < 13; ++k) attesi.push_back(1000 * j + k);
        EXPECT_EQ(Campi(r.Voci[j]), attesi) << "voce " << j;
    }
    EXPECT_EQ(r.ToBytes(), b);

    // A new record: no element, no circuit in any entry, everything else zero.
    platform::Bytes nuovo(768);
    nuovo.SetI32(0, -1);
    for (int j = 1; j <= 14; ++j) nuovo.SetI32(40 + 52 * static_cast<std::size_t>(j - 1) + 40, -1);
    EXPECT_EQ(RecAssociazioneAnimazione{}.ToBytes(), nuovo);
    EXPECT_THROW(RecAssociazioneAnimazione::FromBytes(platform::Bytes(767)), std::invalid_argument);
}

// References name positions in the layer as its drawing is stored: an entity the drawing file
// leaves out does not count, and a molecule of another layer is none.
TEST(RecAssociazioneAnimazione, ReferencesArePositionsInTheStoredLayer) {
    TC_VETTORIALE v;
    const auto molecola = [&](int livello, std::int32_t numero) {
        TMolecolaRec m;
        TC_VETTORIALE::InizializzaMolecola(0, numero, 10.0 * numero, 5, m);
        return v.AggiungiMolecola(livello, std::move(m));
    };
    TMolecolaRec* riferimento = molecola(5, 100);
    TMolecolaRec* terminale = molecola(5, 101);
    TMolecolaRec* etichetta = molecola(5, -201);
    TMolecolaRec* altrove = molecola(6, 102);
    TEntitaRec ignota;
    ignota.Tipo = 99;
    terminale->Entita.push_back(std::move(ignota));
    TEntitaRec* testo = TC_VETTORIALE::AggiungiTesto(terminale, 999, 0, 0, "2", "Arial", 4, -1,
                                                     false, false, false, false);
    ASSERT_NE(testo, nullptr);
    TAssociazioniLivelloRec& a = v.Associazioni[5];
    a.NumeroElemento = 4;
    a.LegendaPrincipale = etichetta;
    a.Voci[2].Terminale = terminale;
    a.Voci[2].TestoNumero = testo;
    a.Voci[2].SecondaEtichetta = etichetta;
    a.Voci[3].Tubo = altrove;
    a.Voci[1].Tubo = riferimento;

    const RecAssociazioneAnimazione r = RecAssociazioneAnimazione::DalModello(v, 5);
    EXPECT_EQ(r.NumeroElemento, 4);
    EXPECT_EQ(r.LegendaPrincipale, 3);
    EXPECT_EQ(r.SecondaLegenda, 0);
    EXPECT_EQ(r.Voci[1].Tubo, 1);
    EXPECT_EQ(r.Voci[2].Terminale, 2);
    EXPECT_EQ(r.Voci[2].TestoNumero, 1);
    EXPECT_EQ(r.Voci[2].SecondaEtichetta, 3);
    EXPECT_EQ(r.Voci[3].Tubo, 0);
    // The stored drawing holds those targets at those positions.
    const DisegnoLetto d = LeggiDisegno(v.CodificaDisegno(5), 0, 5, "prova");
    ASSERT_EQ(d.Livelli[5].size(), 3u);
    const TMolecolaRec& seconda = *std::next(d.Livelli[5].begin());
    EXPECT_EQ(seconda.Numero, 101);
    ASSERT_EQ(seconda.Entita.size(), 1u);
    EXPECT_EQ(seconda.Entita.front().Tag, 999);
}

// Entities named after entities the drawing file leaves out, of each kind alone and of all of
// them: a reference counts only the stored entities before it, and the stored drawing holds
// the entity named at that place.
TEST(RecAssociazioneAnimazione, AnEntityAfterOnesTheFileLeavesOutIsNamedByItsStoredPlace) {
    using entita_lasciate_fuori::EntitaLasciata;
    std::vector<std::pair<std::string, std::vector<const EntitaLasciata*>>> casi;
    std::vector<const EntitaLasciata*> tutte;
    for (const EntitaLasciata& riga : entita_lasciate_fuori::Tabella()) {
        casi.push_back({riga.nome, {&riga}});
        tutte.push_back(&riga);
    }
    casi.push_back({"tutte insieme", tutte});
    for (const auto& [nome, lasciate] : casi) {
        SCOPED_TRACE(nome);
        TC_VETTORIALE v;
        TMolecolaRec m;
        TC_VETTORIALE::InizializzaMolecola(0, 101, 10, 5, m);
        TMolecolaRec* terminale = v.AggiungiMolecola(5, std::move(m));
        const auto lasciaFuori = [&] {
            for (const EntitaLasciata* e : lasciate) terminale->Entita.push_back(e->crea());
        };
        // Left-out entities before each named one, the first included.
        lasciaFuori();
        TEntitaRec* diagonali = TC_VETTORIALE::AggiungiTesto(terminale, 997, 0, 0, "d", "Arial", 4,
                                                             -1, false, false, false, false);
        lasciaFuori();
        TEntitaRec linea;
        TC_VETTORIALE::InizializzaEntita(998, TipoEntita::Linea, 0, 0, linea);
        TC_VETTORIALE::AggiungiVertice(linea, 1, 1);
        TC_VETTORIALE::AggiungiVertice(linea, 4, 2);
        TEntitaRec* attacco = TC_VETTORIALE::AggiungiEntita(*terminale, std::move(linea));
        lasciaFuori();
        TEntitaRec* testo = TC_VETTORIALE::AggiungiTesto(terminale, 999, 0, 0, "2", "Arial", 4, -1,
                                                         false, false, false, false);
        ASSERT_TRUE(diagonali && attacco && testo);
        TAssociazioniLivelloRec& a = v.Associazioni[5];
        a.Voci[2].Terminale = terminale;
        a.Voci[2].Diagonali = diagonali;
        a.Voci[2].Attacco = attacco;
        a.Voci[2].TestoNumero = testo;

        const RecAssociazioneAnimazione r = RecAssociazioneAnimazione::DalModello(v, 5);
        EXPECT_EQ(r.Voci[2].Terminale, 1);
        EXPECT_EQ(r.Voci[2].Diagonali, 1);
        EXPECT_EQ(r.Voci[2].Attacco, 2);
        EXPECT_EQ(r.Voci[2].TestoNumero, 3);
        const DisegnoLetto d = LeggiDisegno(v.CodificaDisegno(5), 0, 5, "prova");
        ASSERT_EQ(d.Livelli[5].size(), 1u);
        std::vector<std::int32_t> tag;
        for (const TEntitaRec& e : d.Livelli[5].front().Entita) tag.push_back(e.Tag);
        EXPECT_EQ(tag, (std::vector<std::int32_t>{997, 998, 999}));
    }
}

class AnimazioneTest : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Genera();
        Apri(1);
        // Branch 2 hooked on the first terminal: a circuit with its number text and legends.
        Seleziona(101);
        ASSERT_TRUE(modifica->AgganciaDerivazione(2));
        dir = DriveTvl->DIR_UTIL;
    }

    int Esporta() { return AnimazionePianta(Modello(), *indice, dir).Esporta(); }
    std::string File(const std::string& nome) const { return platform::NativePath(dir + nome); }
    std::vector<std::uint8_t> Leggi(const std::string& nome) const {
        return platform::ReadWholeFile(dir + nome);
    }

    std::string dir;
};

TEST_F(AnimazioneTest, WritesTheThreeFiles) {
    ASSERT_EQ(indice->Elementi.size(), 5u);
    EXPECT_EQ(Esporta(), 5);
    EXPECT_GT(ControllaAnimazione(Modello(), 5, dir), 20);
    // The hooked branch is in layer 2's record: entry 2 shows circuit 2 on terminal 101.
    const platform::Bytes ass(Leggi("VetAnimazione.emy"));
    const std::size_t voce2 = 768 * 2 + 40 + 52;
    EXPECT_EQ(ass.I32(voce2), 1);
    EXPECT_EQ(ass.I32(voce2 + 40), 2);
    EXPECT_NE(ass.I32(voce2 + 12), 0);
    EXPECT_NE(ass.I32(voce2 + 16), 0);
    // The export changes nothing of the model's active element.
    EXPECT_EQ(L(), 2);
}

// The same export with every kind of entity the drawing file leaves out just before each entity
// an association names: the references still name the stored entities.
TEST_F(AnimazioneTest, EntitiesTheFileLeavesOutBeforeTheNamedOnesDoNotCount) {
    TC_VETTORIALE& v = Modello();
    int nominate = 0;
    for (int l = 1; l <= 5; ++l) {
        const TAssociazioniLivelloRec& a = v.Associazioni[l];
        for (int j = 1; j <= 14; ++j) {
            for (const TEntitaRec* e :
                 {a.Voci[j].Attacco, a.Voci[j].TestoNumero, a.Voci[j].Diagonali}) {
                if (!e) continue;
                for (TMolecolaRec& m : v.Molecole(l)) {
                    const auto it = std::find_if(m.Entita.begin(), m.Entita.end(),
                                                 [&](const TEntitaRec& x) { return &x == e; });
                    if (it == m.Entita.end()) continue;
                    ++nominate;
                    for (const auto& riga : entita_lasciate_fuori::Tabella())
                        m.Entita.insert(it, riga.crea());
                }
            }
        }
    }
    ASSERT_GT(nominate, 0);
    EXPECT_EQ(Esporta(), 5);
    EXPECT_GT(ControllaAnimazione(Modello(), 5, dir), 20);
}

// A second export appends new chains: the first export's chains still hold its drawings.
TEST_F(AnimazioneTest, EachExportGrowsTheStore) {
    Esporta();
    const std::vector<CatenaRDF> prime = Coppie(dir);
    std::vector<std::vector<std::uint8_t>> disegni;
    for (const CatenaRDF& c : prime) disegni.push_back(animazione_letta::Catena(dir, c));
    const auto idf = fs::file_size(File("Animazione.IDF"));

    // Element 3 moved before the second export.
    for (TMolecolaRec& m : Modello().Molecole(3)) m.X += 40;
    Esporta();
    ControllaAnimazione(Modello(), 5, dir);
    EXPECT_GT(fs::file_size(File("Animazione.IDF")), idf);
    const std::vector<CatenaRDF> seconde = Coppie(dir);
    ASSERT_EQ(seconde.size(), prime.size());
    for (std::size_t i = 0; i < prime.size(); ++i) {
        EXPECT_GT(seconde[i].Primo, prime.back().Ultimo) << i;
        EXPECT_EQ(animazione_letta::Catena(dir, prime[i]), disegni[i]) << i;
    }
    EXPECT_NE(animazione_letta::Catena(dir, seconde[2]), disegni[2]);
}

// A sheet without elements: record 0 alone, with no last chain.
TEST_F(AnimazioneTest, SheetWithoutElements) {
    indice->Elementi.clear();
    EXPECT_EQ(Esporta(), 0);
    ControllaAnimazione(Modello(), 0, dir);
    const platform::Bytes seek(Leggi("VetSeekAni.emy"));
    EXPECT_EQ(seek.I32(0), 0);
    EXPECT_EQ(seek.I32(4), -1);
}

// A link at any of the files is replaced by the export's own file; what it pointed at stays
// as it was, a dangling link included.
TEST_F(AnimazioneTest, LinksAreReplacedNeverFollowed) {
    const fs::path fuori = fs::path(File("")).parent_path().parent_path() / "fuori";
    fs::create_directories(fuori);
    const std::string bersaglio = "non toccare";
    struct Caso {
        std::vector<const char*> link;
    };
    const Caso casi[] = {
        {{"VetAnimazione.emy"}}, {{"VetSeekAni.emy"}}, {{"Animazione.RDF", "Animazione.IDF"}},
        {{"Animazione.RDF"}},    {{"Animazione.IDF"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.link.front());
        for (const char* f :
             {"VetAnimazione.emy", "VetSeekAni.emy", "Animazione.RDF", "Animazione.IDF"})
            fs::remove(File(f));
        for (const char* f : c.link) {
            const fs::path t = fuori / f;
            std::ofstream(t, std::ios::binary) << bersaglio;
            fs::create_symlink(t, File(f));
        }
        Esporta();
        ControllaAnimazione(Modello(), 5, dir);
        for (const char* f : c.link) {
            EXPECT_FALSE(fs::is_symlink(File(f))) << f;
            std::ifstream t(fuori / f, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t), {}), bersaglio) << f;
        }
    }
    // A dangling link at the seek file.
    fs::remove(File("VetSeekAni.emy"));
    fs::create_symlink(fuori / "mancante", File("VetSeekAni.emy"));
    Esporta();
    EXPECT_FALSE(fs::is_symlink(File("VetSeekAni.emy")));
    EXPECT_FALSE(fs::exists(fuori / "mancante"));
}

// A store that cannot be opened as it is, or something other than a file where the export
// writes: refused with its reason in Italian, and every file left as it was (the store has not
// grown).
TEST_F(AnimazioneTest, StoreNotSoundIsRefusedAndNothingWritten) {
    const fs::path fuori = fs::path(File("")).parent_path().parent_path() / "fuori";
    fs::create_directories(fuori);
    Esporta();
    const auto associazioni = Leggi("VetAnimazione.emy");
    const auto seek = Leggi("VetSeekAni.emy");
    const auto rdf = Leggi("Animazione.RDF");
    const auto idf = Leggi("Animazione.IDF");
    // Another export would write other associations.
    Modello().Associazioni[3].ValoreMemorizzato = 77;

    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* causa; // part of the reason given
    };
    const Caso casi[] = {
        {"data file is a folder",
         [&] {
             fs::remove(File("Animazione.RDF"));
             fs::create_directory(File("Animazione.RDF"));
         },
         "non è un file regolare"},
        {"index is a pipe",
         [&] {
             fs::remove(File("Animazione.IDF"));
             ASSERT_EQ(::mkfifo(File("Animazione.IDF").c_str(), 0644), 0);
         },
         "non è un file regolare"},
        {"data file is a link while the index lists pieces",
         [&] {
             fs::remove(File("Animazione.RDF"));
             fs::create_symlink(fuori / "altro.RDF", File("Animazione.RDF"));
         },
         "è un collegamento"},
        {"index is a link while the data file holds drawings",
         [&] {
             fs::remove(File("Animazione.IDF"));
             fs::create_symlink(fuori / "altro.IDF", File("Animazione.IDF"));
         },
         "è un collegamento"},
        {"data file missing while the index lists pieces",
         [&] { fs::remove(File("Animazione.RDF")); }, "manca il file"},
        {"associations file is a folder",
         [&] {
             fs::remove(File("VetAnimazione.emy"));
             fs::create_directory(File("VetAnimazione.emy"));
         },
         "non è un file regolare"},
        {"seek file is a pipe",
         [&] {
             fs::remove(File("VetSeekAni.emy"));
             ASSERT_EQ(::mkfifo(File("VetSeekAni.emy").c_str(), 0644), 0);
         },
         "non è un file regolare"},
        {"data file cut short", [&] { fs::resize_file(File("Animazione.RDF"), 100); },
         "troppo corto"},
    };
    const std::vector<std::pair<const char*, const std::vector<std::uint8_t>*>> ultimi = {
        {"VetAnimazione.emy", &associazioni},
        {"VetSeekAni.emy", &seek},
        {"Animazione.RDF", &rdf},
        {"Animazione.IDF", &idf}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const auto& [f, bytes] : ultimi) {
            fs::remove_all(File(f));
            platform::WriteFileAtomic(dir + f, *bytes);
        }
        c.prepara();
        const auto lasciati = cammino_guasti::Fotografa(File(""), {"."});
        try {
            Esporta();
            ADD_FAILURE() << "the export was not refused";
        } catch (const platform::IoError& e) {
            EXPECT_NE(e.reason().find(c.causa), std::string::npos) << e.reason();
        }
        EXPECT_EQ(cammino_guasti::SenzaTemporanei(cammino_guasti::Fotografa(File(""), {"."})),
                  lasciati);
    }
    for (const auto& [f, bytes] : ultimi) fs::remove_all(File(f));
}

// Stopped at each file operation: each of the two files is the last export's or the new one,
// whole; the pairs of the seek file on disk read back their drawings; the next export works.
TEST_F(AnimazioneTest, StoppedAnywhereTheFilesAreOldOrNewAndTheNextExportWorks) {
    Esporta();
    const std::string radice = File("");
    const auto prima = cammino_guasti::Fotografa(radice, {"."});
    const auto disegni = [&] {
        std::vector<std::vector<std::uint8_t>> d;
        for (const CatenaRDF& c : Coppie(dir)) d.push_back(animazione_letta::Catena(dir, c));
        return d;
    };
    const auto seekVecchio = Leggi("VetSeekAni.emy");
    const auto associazioniVecchie = Leggi("VetAnimazione.emy");
    const auto disegniVecchi = disegni();

    for (TMolecolaRec& m : Modello().Molecole(4)) m.Y -= 25;
    Modello().Associazioni[4].ValoreMemorizzato = 9;
    const auto rimetti = [&] { cammino_guasti::Ripristina(radice, {"."}, prima); };
    rimetti();
    Esporta();
    const auto seekNuovo = Leggi("VetSeekAni.emy");
    const auto associazioniNuove = Leggi("VetAnimazione.emy");
    const auto disegniNuovi = disegni();
    ASSERT_NE(associazioniNuove, associazioniVecchie);

    cammino_guasti::Percorri(
        rimetti, [&] { Esporta(); },
        [&](cammino_guasti::Esito esito, const cammino_guasti::Guasto&) {
            const auto seekOra = Leggi("VetSeekAni.emy");
            const auto associazioniOra = Leggi("VetAnimazione.emy");
            EXPECT_TRUE(seekOra == seekVecchio || seekOra == seekNuovo);
            EXPECT_TRUE(associazioniOra == associazioniVecchie ||
                        associazioniOra == associazioniNuove);
            if (esito == cammino_guasti::Esito::Fatto) {
                EXPECT_EQ(seekOra, seekNuovo);
                EXPECT_EQ(associazioniOra, associazioniNuove);
            }
            // The pairs of the seek file on disk name whole chains of the store.
            EXPECT_EQ(disegni(), seekOra == seekNuovo ? disegniNuovi : disegniVecchi);
            Esporta();
            ControllaAnimazione(Modello(), 5, dir);
        });
}

} // namespace
