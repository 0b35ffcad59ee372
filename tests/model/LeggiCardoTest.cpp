// The import of the sibling program's jobs: each structure into the outline, in full and
// names-only mode, from fixtures made by our writer; and jobs whose files are damaged, which
// are refused with a message and leave the outline and the job record as they were.

#include "model/LeggiCardo.h"

#include "CampiTesto.h"
#include "LavoroAperto.h"
#include "ScrittoreCardo.h"
#include "model/Edificio.h"
#include "platform/Bytes.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

const std::string kFixture = std::string(TALVO_FIXTURES_DIR) + "/cardo/";

// The lines, indented two blanks a level.
std::vector<std::string> Righe(const OutlineAmbienti& o) {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i)
        r.push_back(std::string(2 * o[i].Livello, ' ') + o[i].Testo);
    return r;
}

// A line's data in one text: kind, long and short code, name, load, temperature.
std::string Dato(const OutlineAmbienti& o, std::size_t i) {
    const NodoAmbiente* n = o[i].Dati.get();
    if (!n) return "-";
    std::ostringstream s;
    s << int(n->Tipo) << "|" << n->CodiceLungo << "|" << n->CodiceBreve << "|" << n->Nome << "|"
      << n->Potenza << "|" << n->Temperatura;
    return s.str();
}

struct Struttura {
    const char* nome;
    std::function<LavoroProva()> lavoro;
    std::vector<std::string> righe; // full mode
    std::vector<std::string> dati;
};

const std::vector<Struttura>& Strutture() {
    static const std::vector<Struttura> s = {
        {"VILLA",
         LavoroVilla,
         {"PT Piano terra", "  PT01 Appartamento Rossi", "    .....  01 SOGGIORNO",
          "    .....  02 CUCINA", "    .....  03 W.C.", "  PT02 Appartamento Bianchi",
          "    .....  01 SOGGIORNO", "    .....  02 CAMERA", "P1 Primo piano",
          "  P101 Appartamento Verdi", "    .....  01 Soggiorno", "    .....  02 BAGNO"},
         {"0|PT|PT|Piano terra|5000|0", "1|PT01|PT01|Appartamento Rossi|2700|0",
          "2|PT0101|01|SOGGIORNO|1500|20", "2|PT0102|02|CUCINA|900|20", "2|PT0103|03|W.C.|300|24",
          "1|PT02|PT02|Appartamento Bianchi|2000|0", "2|PT0201|01|SOGGIORNO|1200|20",
          "2|PT0202|02|CAMERA|800|18", "0|P1|P1|Primo piano|2000|0",
          "1|P101|P101|Appartamento Verdi|2000|0", "2|P10101|01|Soggiorno|1600|20.5",
          // A temperature that is not a number takes the design default.
          "2|P10102|02|BAGNO|400|20"}},
        {"NEGOZI",
         LavoroNegozi,
         {"PT Piano terra", "  .....  01 Negozio", "  .....  02 Magazzino", "P1 Primo piano",
          "  .....  01 Ufficio"},
         {"1|PT|PT|Piano terra|3000|0", "2|PT01|01|Negozio|2000|18", "2|PT02|02|Magazzino|1000|15",
          "1|P1|P1|Primo piano|1500|0", "2|P101|01|Ufficio|1500|20"}},
        {"MONOLOCALE",
         LavoroMonolocale,
         {"zona unica", "  .....  01 Monolocale", "  .....  02 Monolocale"},
         {"1||||2000|0", "2|01|01|Monolocale|1500|20", "2|02|02|Monolocale|500|24"}},
    };
    return s;
}

class LeggiCardo_ : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("NUOVO");
        Edificio->Nuovo();
        for (const char* lavoro : {"VILLA", "NEGOZI", "MONOLOCALE"})
            for (const char* ext : {".CRD", ".PIA", ".APA", ".AMB"})
                platform::WriteFileAtomic(Cardo(lavoro + std::string(ext)),
                                          platform::ReadWholeFile(kFixture + lavoro + ext));
    }

    // A file of the sibling jobs' directory.
    static std::string Cardo(const std::string& nome) { return DriveTvl->DIR_LAVORI_CARDO + nome; }

    bool Leggi(const std::string& nome, bool soloNomi, OutlineAmbienti& outline) {
        TC_LEGGI_CARDO lettore;
        lettore.NomeLavoro = nome;
        return lettore.Leggi(soloNomi, outline);
    }
};

} // namespace

TEST(LeggiCardoFixture, TheFixturesAreWhatTheWriterWrites) {
    // TALVO_SCRIVI_FIXTURE=1 writes them anew, with the seeds of the fuzz target.
    const bool scrivi = std::getenv("TALVO_SCRIVI_FIXTURE") != nullptr;
    for (const Struttura& s : Strutture()) {
        SCOPED_TRACE(s.nome);
        const FileProva f = ScriviLavoroProva(s.lavoro());
        if (scrivi) {
            ScriviFileProva(f, kFixture + s.nome);
            // The fuzz input: which of .PIA/.APA/.AMB exist, the lengths of .CRD, .PIA and
            // .APA, then the four files.
            std::vector<std::uint8_t> seme{7};
            for (const auto* file : {&f.crd, &f.pia, &f.apa}) {
                seme.push_back(static_cast<std::uint8_t>(file->size() & 0xFF));
                seme.push_back(static_cast<std::uint8_t>(file->size() >> 8));
            }
            for (const auto* file : {&f.crd, &f.pia, &f.apa, &f.amb})
                seme.insert(seme.end(), file->begin(), file->end());
            platform::WriteFileAtomic(
                std::string(TALVO_SOURCE_DIR) + "/fuzz/corpus/fuzz_cardo/" + s.nome, seme);
        }
        EXPECT_EQ(platform::ReadWholeFile(kFixture + s.nome + ".CRD"), f.crd);
        EXPECT_EQ(platform::ReadWholeFile(kFixture + s.nome + ".PIA"), f.pia);
        EXPECT_EQ(platform::ReadWholeFile(kFixture + s.nome + ".APA"), f.apa);
        EXPECT_EQ(platform::ReadWholeFile(kFixture + s.nome + ".AMB"), f.amb);
    }
}

TEST(LeggiCardoFixture, RecordsAtTheirOffsets) {
    const FileProva f = ScriviLavoroProva(LavoroVilla());
    ASSERT_EQ(f.crd.size(), 3620u);
    ASSERT_EQ(f.pia.size(), 2u * 272);
    ASSERT_EQ(f.apa.size(), 3u * 141);
    ASSERT_EQ(f.amb.size(), 7u * 348);
    const platform::Bytes crd(f.crd);
    EXPECT_EQ(crd.U8(210), 3); // NP: two floors
    EXPECT_EQ(crd.I16(12), 0); // floor entry 2 at 8 + 2 x 2
    EXPECT_EQ(crd.I16(14), 1); // floor entry 3
    EXPECT_EQ(crd.U8(3554), 'A');
    EXPECT_EQ(crd.ShortString(346, 50), "Mario Rossi");
    // 4000 as a 6-byte real: exponent 129 + 11, mantissa 0.953125 below the hidden 1.
    EXPECT_EQ(std::vector<std::uint8_t>(f.crd.begin() + 215, f.crd.begin() + 221),
              (std::vector<std::uint8_t>{0x8C, 0, 0, 0, 0, 0x7A}));
    const platform::Bytes pia(std::vector<std::uint8_t>(f.pia.begin() + 272, f.pia.end()));
    EXPECT_EQ(pia.ShortString(0, 2), "P1");
    EXPECT_EQ(pia.U8(270), 1);
    EXPECT_EQ(pia.I16(72), 2); // its apartment is the third record of .APA
    const platform::Bytes apa(std::vector<std::uint8_t>(f.apa.begin() + 141, f.apa.begin() + 282));
    EXPECT_EQ(apa.U8(120), 2);
    EXPECT_EQ(apa.I32(80), 3);
    EXPECT_EQ(apa.I32(84), 4);
    const platform::Bytes amb(std::vector<std::uint8_t>(f.amb.begin() + 348, f.amb.begin() + 696));
    EXPECT_EQ(amb.ShortString(0, 6), "PT0102");
    EXPECT_EQ(amb.ShortString(7, 57), "CUCINA");
    EXPECT_EQ(amb.ShortString(65, 20), "20");
    EXPECT_EQ(amb.Real48(86), 900.0);
}

// Every text of the sibling job's records read at its full width, and a length byte one past
// the capacity clamped to it: the sibling program fills its fields, so only the offsets and
// widths of the layout show a reader that is a byte off. Each field is in the first record of
// its file, whose objects come first in the reader's lists.
TEST(LeggiCardoFixture, EveryTextAtFullWidth) {
    enum File { Crd, Pia, Apa, Amb };
    const struct {
        const char* nome;
        File file;
        std::size_t offset, capacita;
        std::function<std::string(const LavoroCardo&)> campo;
    } casi[] = {
        {"tipo di edificio", Crd, 295, 50, [](const LavoroCardo& l) { return l.TipoEdificio; }},
        {"committente", Crd, 346, 50, [](const LavoroCardo& l) { return l.Committente; }},
        {"via", Crd, 397, 50, [](const LavoroCardo& l) { return l.Via; }},
        {"località", Crd, 448, 50, [](const LavoroCardo& l) { return l.Localita; }},
        {"lavori di", Crd, 499, 50, [](const LavoroCardo& l) { return l.LavoriDi; }},
        {"categoria", Crd, 601, 8, [](const LavoroCardo& l) { return l.Categoria; }},
        {"progettista", Crd, 610, 50, [](const LavoroCardo& l) { return l.Progettista; }},
        {"comune", Crd, 699, 25, [](const LavoroCardo& l) { return l.Comune; }},
        {"provincia", Crd, 725, 25, [](const LavoroCardo& l) { return l.Provincia; }},
        {"codice piano", Pia, 0, 2, [](const LavoroCardo& l) { return l.Piani.at(0).Codice; }},
        {"nome piano", Pia, 3, 50, [](const LavoroCardo& l) { return l.Piani.at(0).Nome; }},
        {"codice appartamento", Apa, 0, 4,
         [](const LavoroCardo& l) { return l.Appartamenti.at(0).Codice; }},
        {"nome appartamento", Apa, 5, 50,
         [](const LavoroCardo& l) { return l.Appartamenti.at(0).Nome; }},
        {"codice ambiente", Amb, 0, 6,
         [](const LavoroCardo& l) { return l.Ambienti.at(0).Codice; }},
        {"nome ambiente", Amb, 7, 57, [](const LavoroCardo& l) { return l.Ambienti.at(0).Nome; }},
        {"temperatura ambiente", Amb, 65, 20,
         [](const LavoroCardo& l) { return l.Ambienti.at(0).TestoNumero; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const std::size_t lunghezza : {c.capacita, c.capacita + 1}) {
            FileProva f = ScriviLavoroProva(LavoroVilla());
            std::vector<std::uint8_t>& b = c.file == Crd   ? f.crd
                                           : c.file == Pia ? f.pia
                                           : c.file == Apa ? f.apa
                                                           : f.amb;
            const std::vector<std::uint8_t> pieni = BytePieni(c.capacita);
            b.at(c.offset) = static_cast<std::uint8_t>(lunghezza);
            std::copy(pieni.begin(), pieni.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(c.offset) + 1);
            const LavoroCardo l = LeggiLavoroCardo(ComeFileLavoro(f, "PIENO"));
            EXPECT_EQ(c.campo(l), TestoPieno(c.capacita)) << "length byte " << lunghezza;
        }
    }
}

// Each file's size is checked against what its format allows before a byte of it is read:
// the job file is one record; a record file holds whole records, no more than the record
// numbers that name them can count (16-bit for floors and apartments, 32-bit for rooms). A
// file of the largest size allowed is read only where the job points.
TEST(LeggiCardoFixture, SizesAreCheckedBeforeAnythingIsRead) {
    const FileProva f = ScriviLavoroProva(LavoroVilla());
    enum File { Crd, Pia, Apa, Amb };
    const struct {
        const char* caso;
        File file;
        std::uint64_t dimensione;
        const char* motivo; // nullptr: the job reads
    } casi[] = {
        {"job file of 3 GiB", Crd, std::uint64_t{3} << 30,
         "VILLA.CRD è di una versione sconosciuta: 3221225472 byte invece di 3620"},
        {"job file cut", Crd, 3619, "VILLA.CRD è troncato: 3619 byte invece di 3620"},
        {"floors past 16-bit record numbers", Pia, (std::uint64_t{1} << 15) * 272 + 272,
         "VILLA.PIA è troppo grande: 8913168 byte, 32769 record, più dei 32768"},
        {"apartments past 16-bit record numbers", Apa, (std::uint64_t{1} << 15) * 141 + 141,
         "VILLA.APA è troppo grande: 4620429 byte, 32769 record, più dei 32768"},
        {"rooms past 32-bit record numbers", Amb, (std::uint64_t{1} << 31) * 348 + 348,
         "VILLA.AMB è troppo grande: 747324309852 byte, 2147483649 record, più dei 2147483648"},
        {"rooms cut inside a record", Amb, (std::uint64_t{1} << 31) * 348 - 1,
         "VILLA.AMB è troncato: 747324309503 byte non fanno un numero intero di record da 348"},
        {"the most rooms a job can name", Amb, (std::uint64_t{1} << 31) * 348, nullptr},
        {"the most floors", Pia, (std::uint64_t{1} << 15) * 272, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        FileLavoroCardo l = ComeFileLavoro(f, "VILLA");
        FileCardo& grande = c.file == Crd   ? l.Lavoro
                            : c.file == Pia ? *l.Piani
                            : c.file == Apa ? *l.Appartamenti
                                            : *l.Ambienti;
        // The file's own bytes where it has them, zeros beyond; every read is counted.
        const FileCardo vero = grande;
        std::uint64_t letti = 0;
        grande.Dimensione = c.dimensione;
        grande.Leggi = [&](std::uint64_t offset, std::size_t n) {
            letti += n;
            EXPECT_LE(offset + n, c.dimensione);
            std::vector<std::uint8_t> b(n, 0);
            for (std::size_t i = 0; i < n && offset + i < vero.Dimensione; ++i)
                b[i] = vero.Leggi(offset + i, 1)[0];
            return b;
        };
        if (!c.motivo) {
            const LavoroCardo letto = LeggiLavoroCardo(l);
            EXPECT_EQ(letto.Ambienti.size(), 7u);
            EXPECT_LE(letti, 7u * 348);
            continue;
        }
        try {
            LeggiLavoroCardo(l);
            ADD_FAILURE() << "read";
        } catch (const ErroreLavoroCardo& e) {
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
        }
        EXPECT_EQ(letti, 0u);
    }
}

TEST_F(LeggiCardo_, EachStructureImportsIntoTheOutlineWithItsData) {
    for (const Struttura& s : Strutture()) {
        SCOPED_TRACE(s.nome);
        Edificio->Nuovo();
        OutlineAmbienti o;
        ASSERT_TRUE(Leggi(s.nome, false, o));
        EXPECT_EQ(Righe(o), s.righe);
        std::vector<std::string> dati;
        for (std::size_t i = 0; i < o.NumeroLinee(); ++i) dati.push_back(Dato(o, i));
        EXPECT_EQ(dati, s.dati);

        // The client and site data go into the job record.
        const LavoroProva l = s.lavoro();
        const DatiEdificio& d = Edificio->DatiEdificio;
        EXPECT_EQ(d.Committente, l.committente);
        EXPECT_EQ(d.Comune, "Bergamo");
        EXPECT_EQ(d.Provincia, "BG");
        EXPECT_EQ(d.TipoEdificio, "Residenziale");
        EXPECT_EQ(d.Via, "Via Roma 1");
        EXPECT_EQ(d.Localita, "Centro");
        EXPECT_EQ(d.LavoriDi, "Nuova costruzione");
        EXPECT_EQ(d.Categoria, "E.1.1");
        EXPECT_EQ(d.Progettista, "Ing. Anna Neri");
        const platform::Bytes im = d.ToBytes();
        EXPECT_EQ(im.F64(984), 7.0);
        EXPECT_EQ(im.F64(992), 3.0);
        EXPECT_EQ(im.F64(1000), 12.5);
        EXPECT_EQ(im.F64(1008), l.carico1 + l.carico2);
        EXPECT_TRUE(PrendiAvvisi().empty());
    }
}

TEST_F(LeggiCardo_, NamesOnlyGivesTheLinesWithoutDataAndLeavesTheJob) {
    const platform::Bytes prima = Edificio->DatiEdificio.ToBytes();
    for (const Struttura& s : Strutture()) {
        SCOPED_TRACE(s.nome);
        OutlineAmbienti o;
        ASSERT_TRUE(Leggi(s.nome, true, o));
        std::vector<std::string> attese;
        for (std::string r : s.righe) {
            if (const auto p = r.find(".....  "); p != std::string::npos) r.erase(p, 7);
            attese.push_back(r);
        }
        EXPECT_EQ(Righe(o), attese);
        for (std::size_t i = 0; i < o.NumeroLinee(); ++i) EXPECT_EQ(o[i].Dati, nullptr);
    }
    EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), prima);
}

TEST_F(LeggiCardo_, OneFloorGivesNoFloorLine) {
    // 'A' with one floor: the apartments are top-level lines coded by characters 3..4.
    LavoroProva l = LavoroVilla();
    l.piani.resize(1);
    ScriviFileProva(ScriviLavoroProva(l), Cardo("UNO"));
    OutlineAmbienti o;
    ASSERT_TRUE(Leggi("UNO", false, o));
    EXPECT_EQ(Righe(o), (std::vector<std::string>{"01 Appartamento Rossi", "  .....  01 SOGGIORNO",
                                                  "  .....  02 CUCINA", "  .....  03 W.C.",
                                                  "02 Appartamento Bianchi",
                                                  "  .....  01 SOGGIORNO", "  .....  02 CAMERA"}));
    EXPECT_EQ(Dato(o, 4), "1|02|02|Appartamento Bianchi|2000|0");

    // 'B' with one floor: the rooms are top-level lines.
    l = LavoroNegozi();
    l.piani.resize(1);
    ScriviFileProva(ScriviLavoroProva(l), Cardo("UNO"));
    OutlineAmbienti b;
    ASSERT_TRUE(Leggi("UNO", true, b));
    EXPECT_EQ(Righe(b), (std::vector<std::string>{"01 Negozio", "02 Magazzino"}));
}

TEST_F(LeggiCardo_, AJobWithoutFloorsGivesFalseAndNothingElse) {
    LavoroProva l = LavoroVilla();
    l.piani.clear();
    l.struttura = 'Z'; // not looked at
    ScriviFileProva(ScriviLavoroProva(l), Cardo("VUOTO"));
    const platform::Bytes prima = Edificio->DatiEdificio.ToBytes();
    OutlineAmbienti o;
    EXPECT_FALSE(Leggi("VUOTO", false, o));
    EXPECT_TRUE(o.Vuoto());
    EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), prima);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(LeggiCardo_, DamagedJobsAreRefusedWithAMessageAndNothingImported) {
    const FileProva buono = ScriviLavoroProva(LavoroVilla());
    struct Caso {
        const char* caso;
        std::function<void(FileProva&)> guasto;
        const char* motivo;
    };
    const auto u8 = [](std::vector<std::uint8_t>& f, std::size_t off, std::uint8_t v) {
        f.at(off) = v;
    };
    const auto i32 = [](std::vector<std::uint8_t>& f, std::size_t off, std::int32_t v) {
        for (int i = 0; i < 4; ++i) f.at(off + i) = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const std::vector<Caso> casi = {
        {"job file cut", [](FileProva& f) { f.crd.pop_back(); }, "VILLA.CRD è troncato: 3619 byte"},
        {"job file too long", [](FileProva& f) { f.crd.push_back(0); },
         "versione sconosciuta: 3621 byte"},
        {"job file empty", [](FileProva& f) { f.crd.clear(); }, "troncato: 0 byte"},
        {"unknown structure", [&](FileProva& f) { u8(f.crd, 3554, 'D'); }, "struttura"},
        {"too many floors", [&](FileProva& f) { u8(f.crd, 210, 101); }, "dichiara 100 piani"},
        {"floor record past the file", [&](FileProva& f) { u8(f.crd, 14, 2); },
         "il piano 2 rimanda al record 2 del file VILLA.PIA, che ne ha 2"},
        {"negative floor record", [&](FileProva& f) { f.crd[12] = 0xFF, f.crd[13] = 0xFF; },
         "il piano 1 rimanda al record -1"},
        {"floors file cut", [](FileProva& f) { f.pia.resize(300); }, "VILLA.PIA è troncato"},
        {"floors file empty", [](FileProva& f) { f.pia.clear(); },
         "rimanda al record 0 del file VILLA.PIA, che ne ha 0"},
        {"too many apartments", [&](FileProva& f) { u8(f.pia, 270, 100); },
         "il piano 1 dichiara 100 appartamenti"},
        {"apartment count past the table", [&](FileProva& f) { u8(f.pia, 272 + 270, 255); },
         "il piano 2 dichiara 255 appartamenti"},
        {"apartment record past the file", [&](FileProva& f) { u8(f.pia, 74, 3); },
         "l'appartamento 2 del piano 1 rimanda al record 3 del file VILLA.APA"},
        {"too many rooms", [&](FileProva& f) { u8(f.apa, 120, 11); },
         "l'appartamento 1 del piano 1 dichiara 11 ambienti"},
        {"room record past the file", [&](FileProva& f) { i32(f.apa, 141 + 84, 7); },
         "l'ambiente 2 dell'appartamento 2 del piano 1 rimanda al record 7 del file VILLA.AMB"},
        {"negative room record", [&](FileProva& f) { i32(f.apa, 80, -5); }, "record -5"},
        {"rooms file cut in a record", [](FileProva& f) { f.amb.resize(f.amb.size() - 100); },
         "VILLA.AMB è troncato"},
    };
    OutlineAmbienti o;
    o.Aggiungi("riga di prima");
    const platform::Bytes prima = Edificio->DatiEdificio.ToBytes();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        FileProva f = buono;
        c.guasto(f);
        ScriviFileProva(f, Cardo("VILLA"));
        EXPECT_FALSE(Leggi("VILLA", false, o));
        const std::vector<std::string> avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_EQ(avvisi[0].rfind("Il lavoro CARDO10 \"VILLA\" non può essere importato: ", 0), 0u)
            << avvisi[0];
        EXPECT_NE(avvisi[0].find(c.motivo), std::string::npos) << avvisi[0];
        EXPECT_EQ(Righe(o), std::vector<std::string>{"riga di prima"});
        EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), prima);
    }

    // A file that does not exist at all.
    ScriviFileProva(buono, Cardo("VILLA"));
    ASSERT_EQ(platform::RemoveFile(Cardo("VILLA.AMB")), 0);
    EXPECT_FALSE(Leggi("VILLA", false, o));
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("rimanda al file VILLA.AMB, che non esiste"), std::string::npos)
        << avvisi[0];
    // Without its job file the job is not there: an I/O error, as for any file.
    EXPECT_THROW(Leggi("NESSUNO", false, o), platform::IoError);
    EXPECT_THROW(Leggi("../Lavori/NUOVO", false, o), platform::IoError);
    EXPECT_EQ(Righe(o), std::vector<std::string>{"riga di prima"});
}

// Files on disk far larger than any job, made sparse: a job file is refused by its size, and
// a rooms file is read only where the job points, so neither is ever read whole.
TEST_F(LeggiCardo_, LargeFilesAreNeverReadWhole) {
    OutlineAmbienti attese;
    ASSERT_TRUE(Leggi("VILLA", false, attese));
    std::filesystem::resize_file(platform::NativePath(Cardo("VILLA.AMB")),
                                 std::uint64_t{348} * 3000000);
    OutlineAmbienti o;
    ASSERT_TRUE(Leggi("VILLA", false, o));
    EXPECT_EQ(Righe(o), Righe(attese));
    EXPECT_TRUE(PrendiAvvisi().empty());

    std::filesystem::resize_file(platform::NativePath(Cardo("VILLA.CRD")), std::uint64_t{3} << 30);
    OutlineAmbienti vuota;
    EXPECT_FALSE(Leggi("VILLA", true, vuota));
    EXPECT_TRUE(vuota.Vuoto());
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "Il lavoro CARDO10 \"VILLA\" non può essere importato: il file "
                         "VILLA.CRD è di una versione sconosciuta: 3221225472 byte invece di "
                         "3620.");
}

TEST_F(LeggiCardo_, TextsAreCutToTheirFields) {
    LavoroProva l = LavoroMonolocale();
    l.comune = std::string(25, 'c');
    l.piani[0].appartamenti[0].ambienti[0].nome = std::string(57, 'n');
    l.struttura = 'A';
    l.piani[0].appartamenti[0].ambienti[0].codice = "AB12CD";
    ScriviFileProva(ScriviLavoroProva(l), Cardo("LUNGO"));
    OutlineAmbienti o;
    ASSERT_TRUE(Leggi("LUNGO", false, o));
    const NodoAmbiente& a = *o[1].Dati;
    EXPECT_EQ(a.Nome, std::string(50, 'n'));
    EXPECT_EQ(a.CodiceBreve, "CD");
    EXPECT_EQ(a.CodiceLungo, "AB12CD");
    // The line shows the whole name as the sibling job gives it.
    EXPECT_EQ(o[1].Testo, ".....  CD " + std::string(57, 'n'));
    EXPECT_EQ(Edificio->DatiEdificio.Comune, std::string(25, 'c'));
}
