/*
 * Checks how the job record is created, saved, loaded and refused, and what happens to the files
 * around it. Most of the tests give the job a name through Nomina, call Nuovo, Carica or Salva on
 * the global Edificio, then compare the record, the files in a temporary tree and the notices
 * collected by PrendiAvvisi. Expected records are put together byte by byte at fixed offsets,
 * independently of the code that encodes them. The current plant and manifold and the unit factors
 * are globals that these calls also read or set, so tests give them known values first.
 */
#include "model/Edificio.h"

#include "LavoroAperto.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace fs = std::filesystem;
using Voci = std::vector<std::uint8_t>;

namespace {

// Size in bytes of the whole job record, and the exact length a job file must have to be loaded.
constexpr std::size_t kDim = 22184;

// Offset of table entry n, counted from 1, while Tavole counts from 0. Entry 1 starts at 3736 and
// entry 100 at 21952; with 184 bytes each, the last one ends at 22136, where the closing fields
// begin.
std::size_t Tavola(std::size_t n) {
    return 3552 + 184 * n;
}

// The 2D print options of the built-in design defaults, from the block's table.
void Stampa2DPredefinita(Voci& f, std::size_t s) {
    // Just the non-zero fields are written, relative to the block start s, so the caller must pass
    // a buffer that is zero there.
    PutU16(f, s + 0, 2);
    PutI32(f, s + 4, 0x808080);
    PutI32(f, s + 8, 0xFFFF00);
    // Seven runs of three neighbouring bytes, all set to 1: 16 to 18, 48 to 50 and so on.
    for (std::size_t off : {16, 48, 56, 68, 76, 84, 96})
        for (std::size_t i = 0; i < 3; ++i) PutU8(f, s + off + i, 1);
    PutU16(f, s + 24, 10);
    PutF64(f, s + 32, 0.5);
    PutU16(f, s + 40, 1);
    PutU16(f, s + 42, 8);
    PutU16(f, s + 44, 3);
    PutI32(f, s + 64, 0x00FFFF);
    PutI32(f, s + 92, 0x0000FF);
    PutF64(f, s + 104, 5.0);
    PutF64(f, s + 112, 5.0);
    PutU8(f, s + 120, 2);
    PutU8(f, s + 121, 1);
    PutU8(f, s + 122, 1);
    PutU8(f, s + 123, 1);
    PutI32(f, s + 124, 0xF0FBFF);
    PutI32(f, s + 128, 0xC0C0C0);
    PutF64(f, s + 136, 1.0);
    PutU8(f, s + 144, 1);
    PutU8(f, s + 145, 1);
}

// A job file whose every byte is set to something: a valid version tag, text lengths within
// their capacity, and the counts the job's files give (none here) at 0.
Voci LavoroDiProva() {
    Voci f(kDim);
    // The pattern repeats after 251 bytes and neighbouring bytes differ, so a field stored a few
    // bytes off shows up in a comparison. Byte 1 is 13, byte 20 is 260 % 251 = 9.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 13 % 251);
    PutStr(f, 0, "T$@5.00");
    // Each pair is the offset of a text's length byte and the number of characters that follow it:
    // the text at 8 takes 1 + 25 bytes, so the next starts at 34.
    const struct {
        std::size_t off, capacita;
    } testi[] = {{8, 25},    {34, 25},   {60, 50},    {111, 50},  {162, 50},  {213, 50},
                 {264, 50},  {315, 8},   {324, 50},   {375, 100}, {476, 100}, {577, 100},
                 {678, 100}, {779, 100}, {1016, 255}, {1272, 255}};
    // The pattern could give a length beyond the capacity: byte 8 would be 104 for a text of 25
    // characters. Half the capacity, here 12, is valid and leaves pattern bytes after the text,
    // which a save must also keep.
    for (const auto& t : testi) f[t.off] = static_cast<std::uint8_t>(t.capacita / 2);
    for (std::size_t n = 1; n <= 100; ++n) {
        // The same rule for the two texts of each table entry, its name and its DXF file name at +
        // 88.
        f[Tavola(n)] = 25;
        f[Tavola(n) + 88] = 40;
    }
    // Loading recounts these from files that the test does not create, so any other value would
    // come back as 0 and break the byte comparison.
    PutU16(f, 884, 0); // LiberiDerivazioniAnello
    PutU16(f, 886, 0); // LiberiImpianti
    PutU16(f, 890, 0); // LiberiTronchi
    PutU8(f, 892, 0);  // LiberiCollettori
    PutU16(f, 976, 0); // ContaImpianti
    return f;
}

// Reads a 16-bit number, low byte first: 0x34 0x12 gives 0x1234. An offset past the end throws
// through at().
std::uint16_t U16(const Voci& f, std::size_t off) {
    return static_cast<std::uint16_t>(f.at(off) | (f.at(off + 1) << 8));
}

// Lowers the file-size limit while it lives, so a write beyond it fails as on a full disk.
class LimiteFile {
public:
    // The signal is ignored before the limit drops, because by default SIGXFSZ ends the process;
    // once ignored, the oversized write returns an error that the code under test can handle. The
    // limit holds for the whole process, so keep the object's scope short.
    explicit LimiteFile(rlim_t byte) {
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &prima_);
        rlimit r = prima_;
        // Just the soft limit changes. The hard one stays as it was, so the destructor can raise
        // the soft limit again without privileges.
        r.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteFile() {
        // Undone in reverse order: the limit is back before the signal regains its former
        // handling.
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }

private:
    rlimit prima_{};
    void (*segnale_)(int) = SIG_DFL;
};

} // namespace

using Edificio_ = LavoroAperto;

TEST_F(Edificio_, StartsAsTheUnnamedJobWithAZeroRecord) {
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->NomeProgetto, "$_NONE_$");
    EXPECT_EQ(Edificio->EstensioneProgetto, ".$T$");
    EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), platform::Bytes(kDim));
    // No path is bound at the start, although name and extension already have values. The path
    // appears once Nomina has been called.
    EXPECT_TRUE(Edificio->FileLavoro().empty());
    Nomina("$_NONE_$", ".$T$");
    EXPECT_EQ(Edificio->FileLavoro(), DriveTvl->DIR_LAVORI + "$_NONE_$.$T$");
    EXPECT_EQ(Edificio->BaseLavoro(), DriveTvl->DIR_LAVORI + "$_NONE_$");
}

TEST_F(Edificio_, NewJobRecordMatchesTheTableByteForByte) {
    DatiConfigurazioni& cfg = Configurazioni->Dati;
    cfg.Comune = "Bergamo";
    cfg.Note[0] = std::string(120, 'x'); // cut to its 100 characters
    cfg.Presentazione[1] = "Relazione tecnica";
    // The default for this byte is 1. Setting it to 0 shows that the new job takes the block from
    // the configuration and not from the built-in defaults.
    cfg.OpzioniStampa2D.SetU8(145, 0);    // the block is copied whole,
    cfg.OpzioniStampa2D.SetU8(147, 0x77); // reserved bytes included
    ConfigurLpt->StampaGenerali.Intestazione = "Studio Rossi";
    ConfigurLpt->StampaGenerali.PiePagina = "@Pgdi";

    Nomina("CASA");
    Edificio->Nuovo();
    EXPECT_FALSE(albero.Esiste("Lavori/CASA.TVL")); // the record reaches the disk at a save
    Edificio->Salva();

    // The expected image starts at zero and receives just the non-zero fields, so a stray byte
    // anywhere in the saved record fails the comparison.
    Voci f(kDim, 0);
    PutStr(f, 0, "T$@5.00");
    PutStr(f, 8, "Bergamo");
    PutStr(f, 324, "PROGETTISTA");
    PutStr(f, 375, std::string(100, 'x'));
    PutStr(f, 779, "Relazione tecnica");
    PutU8(f, 896, 1);  // SistemaUnita
    PutU8(f, 898, 24); // RaccordiPolietilene
    PutU8(f, 904, 75); // TMandata
    PutU8(f, 905, 15); // SaltoTermico
    PutU8(f, 928, 'R');
    PutU8(f, 929, 8);
    PutF64(f, 944, 10.0); // MaggiorazioneDistinta
    PutF64(f, 952, 25.0); // PrezzoManodopera
    PutU8(f, 960, 1);     // ManodoperaDistinta
    PutU8(f, 979, 1);     // reserved 0, 1, 0, 0
    PutU16(f, 982, 1);    // CollettoreCorrente
    PutStr(f, 1016, "Studio Rossi");
    PutStr(f, 1272, "@Pgdi");
    PutU8(f, 1528, 1); // DistintaPersonale
    PutU8(f, 1529, 1); // ValvoleLatoCS
    // The defaults go in first and the two changed bytes after them; the other way round, the
    // default 1 would overwrite the 0 at 145.
    Stampa2DPredefinita(f, 3576);
    PutU8(f, 3576 + 145, 0);
    PutU8(f, 3576 + 147, 0x77);
    PutU16(f, 3728, 2); // NumeroTavole
    for (std::size_t n = 1; n <= 100; ++n) {
        char nome[16];
        // Names count from 0 while n counts from 1: entry 1 is TAVOLA 00 and entry 100 is TAVOLA
        // 99.
        std::snprintf(nome, sizeof nome, "TAVOLA %02zu", n - 1);
        PutStr(f, Tavola(n), nome);
        // Offsets 52 and 56 of an entry are PrimoBlocco and UltimoBlocco, and both start at -1 in
        // a new job.
        PutI32(f, Tavola(n) + 52, -1);
        PutI32(f, Tavola(n) + 56, -1);
        PutF64(f, Tavola(n) + 64, 1.0);
        PutStr(f, Tavola(n) + 88, "< file DXF da importare >");
    }
    PutU8(f, 22136, 1);
    PutU8(f, 22137, 1);
    PutU8(f, 22139, 1);
    PutF64(f, 22144, 2.5);
    PutF64(f, 22152, 1.0);
    PutF64(f, 22160, 1.0);
    PutF64(f, 22168, 1.0);

    const Voci scritto = albero.LeggiBytes("Lavori/CASA.TVL");
    ASSERT_EQ(scritto.size(), kDim);
    // A text is stored as its length followed by its characters: 7, then T$@5.00.
    EXPECT_EQ(Voci(scritto.begin(), scritto.begin() + 8),
              (Voci{0x07, 0x54, 0x24, 0x40, 0x35, 0x2E, 0x30, 0x30}));
    // ASSERT stops at the first wrong offset, where EXPECT could print thousands of failures after
    // a single shift. The size check above keeps the index within the file.
    for (std::size_t i = 0; i < kDim; ++i) ASSERT_EQ(scritto[i], f[i]) << "offset " << i;
    const DatiEdificio& d = Edificio->DatiEdificio;
    EXPECT_EQ(d.Tavole[0].Nome, "TAVOLA 00");
    EXPECT_EQ(d.Tavole[99].Nome, "TAVOLA 99");
    EXPECT_EQ(d.Note[0].size(), 100u);
}

TEST_F(Edificio_, NewJobSetsSelectionFactorsNotesAndAnEmptyBlockStore) {
    albero.ScriviTesto("Archivi/notetalv.NOT", "Note a collettori\r\n");
    albero.ScriviTesto("Archivi/notemono.NOT", "Note monotubo\r\n");
    // A date 30 days back cannot be mistaken for the time of the copy, so finding it on CASA.NOT
    // proves that the template's date was carried over.
    const auto data = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    fs::last_write_time(albero / "Archivi/notemono.NOT", data);
    // Nuovo takes both values from the configuration: type 1 selects notemono.NOT, and unit system
    // 0 gives the power factor checked below.
    Configurazioni->Dati.TipoImpianto = 1;
    Configurazioni->Dati.SistemaUnita = 0;

    Nomina("CASA");
    Edificio->Nuovo();
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(CollettoreCorrente, 1);
    EXPECT_EQ(DerivazioneCorrente, 1);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_DOUBLE_EQ(FattorePotenza, 0.85984523);
    EXPECT_DOUBLE_EQ(FattorePressione, 1.0);
    // The ring-manifold template, with its date.
    const Voci note = albero.LeggiBytes("Lavori/CASA.NOT");
    EXPECT_EQ(std::string(note.begin(), note.end()), "Note monotubo\r\n");
    EXPECT_EQ(fs::last_write_time(albero / "Lavori/CASA.NOT"), data);
    // The size of a block store with no blocks in it, used again below to recognise a fresh one.
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.RDF").size(), 6148u);
    EXPECT_TRUE(albero.Esiste("Lavori/CASA.IDF"));
    EXPECT_TRUE(PrendiAvvisi().empty());

    // A missing template leaves the job without notes, and says nothing.
    fs::remove(albero / "Archivi/notetalv.NOT");
    // Type 0 selects notetalv.NOT, the template just removed.
    Configurazioni->Dati.TipoImpianto = 0;
    Nomina("VILLA");
    Edificio->Nuovo();
    EXPECT_FALSE(albero.Esiste("Lavori/VILLA.NOT"));
    EXPECT_TRUE(albero.Esiste("Lavori/VILLA.RDF"));
    EXPECT_TRUE(PrendiAvvisi().empty());

    // A template that cannot be read is told, and the job is made all the same.
    fs::create_directory(albero / "Archivi/notetalv.NOT");
    Nomina("CORTE");
    Edificio->Nuovo();
    EXPECT_FALSE(albero.Esiste("Lavori/CORTE.NOT"));
    EXPECT_TRUE(albero.Esiste("Lavori/CORTE.RDF"));
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("notetalv.NOT"), std::string::npos) << avvisi[0];
}

TEST_F(Edificio_, RecordFieldsDecodeFromTheirOffsets) {
    // Starting from zero, each field gets a value of its own, so a field decoded from a
    // neighbour's offset gives a wrong result.
    Voci f(kDim, 0);
    PutStr(f, 0, "T$@5.00");
    PutStr(f, 34, "BG");
    PutStr(f, 324, "Ing. Bianchi");
    PutStr(f, 577, "terza riga");
    PutStr(f, 779, "seconda presentazione");
    PutU8(f, 883, 1);
    PutU16(f, 888, 17); // ContaTronchi
    PutU16(f, 894, 9);  // ContaCollettori
    PutU8(f, 897, 2);   // RaccordiRame
    PutF64(f, 920, -3.5);
    PutU8(f, 928, 'M');
    PutU8(f, 968, 1);
    PutU16(f, 982, 4);
    PutStr(f, 1272, "@File @Data");
    PutF64(f, 3576 + 136, 0.25); // ForzaScala
    PutU8(f, 3576 + 144, 0);     // NodiCollegati
    PutU8(f, 3576 + 122, 1);     // StampaTavola
    PutU8(f, 3576 + 145, 1);     // CurveArrotondate
    PutI32(f, 3576 + 64, 0x123456);
    PutU16(f, 3728, 7);
    PutStr(f, Tavola(100), "PIANO TERRA");
    // Tavola(3) is checked below as Tavole[2], since the offsets count entries from 1 and the
    // array from 0.
    PutI32(f, Tavola(3) + 52, 12);
    PutI32(f, Tavola(3) + 56, 15);
    PutF64(f, Tavola(3) + 72, -4.0);
    PutF64(f, Tavola(3) + 80, 8.0);
    PutStr(f, Tavola(3) + 88, "pianta.dxf");
    PutF64(f, Tavola(3) + 176, 90.0);
    // The array of doubles starts at 22144, so its element 3 is at 22144 + 3 * 8 = 22168.
    PutF64(f, 22168, 3.0);
    PutU8(f, 22176, 1);

    const DatiEdificio d = DatiEdificio::FromBytes(platform::Bytes(f));
    EXPECT_EQ(d.Versione, "T$@5.00");
    EXPECT_EQ(d.Provincia, "BG");
    EXPECT_EQ(d.Progettista, "Ing. Bianchi");
    EXPECT_EQ(d.Note[2], "terza riga");
    EXPECT_EQ(d.Presentazione[1], "seconda presentazione");
    EXPECT_EQ(d.TipoImpianto, 1);
    EXPECT_EQ(d.ContaTronchi, 17);
    EXPECT_EQ(d.ContaCollettori, 9);
    EXPECT_EQ(d.RaccordiRame, 2);
    EXPECT_EQ(d.IndiceTubi, -3.5);
    EXPECT_EQ(d.MaterialeDerivazioni, 'M');
    EXPECT_EQ(d.CostoTotaleGenerale, 1);
    EXPECT_EQ(d.CollettoreCorrente, 4);
    EXPECT_EQ(d.PiePagina, "@File @Data");
    EXPECT_EQ(d.OpzioniStampa2D.ForzaScala, 0.25);
    EXPECT_EQ(d.OpzioniStampa2D.NodiCollegati, 0);
    EXPECT_EQ(d.OpzioniStampa2D.StampaTavola, 1);
    EXPECT_EQ(d.OpzioniStampa2D.CurveArrotondate, 1);
    // Written back at their offsets, the bytes around them untouched.
    DatiStampa2D o = d.OpzioniStampa2D;
    o.StampaTavola = 0;
    o.CurveArrotondate = 0;
    const platform::Bytes b = o.ToBytes();
    EXPECT_EQ(b.U8(122), 0);
    EXPECT_EQ(b.U8(145), 0);
    EXPECT_EQ(b.U8(144), 0);
    EXPECT_EQ(b.F64(136), 0.25);
    EXPECT_EQ(d.OpzioniStampa2D.ColoreSfondoCollettore, 0x123456);
    EXPECT_EQ(d.NumeroTavole, 7);
    EXPECT_EQ(d.Tavole[99].Nome, "PIANO TERRA");
    EXPECT_EQ(d.Tavole[2].PrimoBlocco, 12);
    EXPECT_EQ(d.Tavole[2].UltimoBlocco, 15);
    EXPECT_EQ(d.Tavole[2].OrigineX, -4.0);
    EXPECT_EQ(d.Tavole[2].OrigineY, 8.0);
    EXPECT_EQ(d.Tavole[2].FileDXF, "pianta.dxf");
    EXPECT_EQ(d.Tavole[2].Rotazione, 90.0);
    EXPECT_EQ(d.RicalcoloLeqRisalite[3], 3.0);
    EXPECT_EQ(d.DisegniPresenti, 1);
    // Encoding the decoded record must give back the input whole, including the bytes that no
    // check above names.
    EXPECT_EQ(d.ToBytes().vector(), f);
}

TEST_F(Edificio_, SaveAfterLoadKeepsEveryByteButTheCurrentManifold) {
    const Voci f = LavoroDiProva();
    albero.ScriviBytes("Lavori/CASA.TVL", f);
    Nomina("CASA");
    ASSERT_TRUE(Edificio->Carica(1));
    // Salva writes this global at offset 982, so it must match the file for the bytes to come back
    // equal. The pattern puts 216 and 229 there, which reads as 58840.
    CollettoreCorrente = U16(f, 982);
    Edificio->Salva();
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.TVL"), f);

    // Reading does not restore the selection; a save stores it.
    CollettoreCorrente = 7;
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(CollettoreCorrente, 7);
    Edificio->Salva();
    Voci atteso = f;
    // Those two bytes are the one difference expected in the whole file.
    PutU16(atteso, 982, 7);
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.TVL"), atteso);
}

TEST_F(Edificio_, LoadingSetsTheUnitFactorsAndMakesThePlantCurrent) {
    Nomina("CASA");
    Edificio->Nuovo();
    Edificio->DatiEdificio.SistemaUnita = 0;
    Edificio->Salva();
    // Factors and plant number start at values the load must change. Without this they could
    // already be right from Nuovo, and the checks would prove nothing.
    ImpostaFattoriUnita(1);
    ImpiantoCorrente = 9;
    ASSERT_TRUE(Edificio->Carica(2));
    EXPECT_DOUBLE_EQ(FattorePotenza, 0.85984523);
    EXPECT_DOUBLE_EQ(FattorePressione, 1.0);
    EXPECT_DOUBLE_EQ(FattorePrevalenza, 1.0);
    EXPECT_EQ(ImpiantoCorrente, 2); // even when the plant cannot be read

    // The other unit system goes through the same save and load, so its factors also come from the
    // stored record.
    Edificio->DatiEdificio.SistemaUnita = 1;
    Edificio->Salva();
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_DOUBLE_EQ(FattorePotenza, 1.0);
    EXPECT_DOUBLE_EQ(FattorePressione, 101.972);
    EXPECT_DOUBLE_EQ(FattorePrevalenza, 0.101972);
}

TEST_F(Edificio_, AMalformedJobFileIsRefusedAndTheOpenJobStays) {
    Nomina("CASA");
    Edificio->Nuovo();
    Edificio->DatiEdificio.Comune = "Lecco";
    Edificio->DatiEdificio.SistemaUnita = 0;
    // Applies unit system 0, which gives a factor of 0.85984523. A refused load that still applied
    // the units of the bad file could then be noticed.
    Edificio->ImpostaUnitaMisura();
    ImpiantoCorrente = 1;
    const platform::Bytes prima = Edificio->DatiEdificio.ToBytes();

    const Voci buono = LavoroDiProva();
    // Each case gives the content of a bad file and a piece of text the notice must contain. The
    // first three have a wrong size, and the notice states it: 0, 22183 or 22185 bytes. The others
    // have the right size and fail on the version text.
    const struct {
        const char* caso;
        std::function<Voci()> file;
        const char* motivo;
    } casi[] = {
        {"vuoto", [] { return Voci{}; }, "0 byte"},
        {"corto", [&] { return Voci(buono.begin(), buono.end() - 1); }, "22183 byte"},
        {"lungo",
         [&] {
             Voci v = buono;
             v.push_back(0);
             return v;
         },
         "22185 byte"},
        {"altra versione",
         [&] {
             Voci v = buono;
             PutStr(v, 0, "T$@4.00");
             return v;
         },
         "intestazione"},
        {"lunghezza della testata",
         [&] {
             Voci v = buono;
             // The characters of the version stay, but a length of 6 makes them read as T$@5.0,
             // which does not match.
             v[0] = 6;
             return v;
         },
         "intestazione"},
        {"tutto zero", [] { return Voci(kDim, 0); }, "intestazione"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        albero.ScriviBytes("Lavori/ROTTO.TVL", c.file());
        // Binding the new name is separate from loading: FileLavoro now points at the bad file,
        // while the record in memory is still that of CASA.
        Nomina("ROTTO");
        EXPECT_FALSE(Edificio->Carica(1));
        const std::vector<std::string> avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find(platform::NativePath(Edificio->FileLavoro())), std::string::npos)
            << avvisi[0];
        EXPECT_NE(avvisi[0].find(c.motivo), std::string::npos) << avvisi[0];
        EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), prima);
        EXPECT_DOUBLE_EQ(FattorePotenza, 0.85984523);
        EXPECT_EQ(ImpiantoCorrente, 1);
    }

    // A missing file raises, and changes nothing either.
    Nomina("NESSUNO");
    // A missing file is reported by an exception, a malformed one by false and a notice, so a
    // caller has to deal with both.
    EXPECT_THROW(Edificio->Carica(1), platform::IoError);
    EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), prima);
}

TEST_F(Edificio_, AFailedSaveLeavesThePreviousJobFileWhole) {
    Nomina("CASA");
    Edificio->Nuovo();
    Edificio->DatiEdificio.Comune = "Prima";
    Edificio->Salva();
    const Voci prima = albero.LeggiBytes("Lavori/CASA.TVL");

    Edificio->DatiEdificio.Comune = "Dopo";
    {
        // The record needs 22184 bytes, so the write cannot finish within 1000. The inner block
        // ends the limit before the files are examined.
        const LimiteFile disco(1000); // the write stops part-way, as on a full disk
        EXPECT_THROW(Edificio->Salva(), platform::IoError);
    }
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.TVL"), prima);
    // A failed save must also clear away its temporary file; a left-over one would have .tmp in
    // its name.
    for (const auto& e : fs::directory_iterator(albero / "Lavori"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Edificio_, LoadedCountsFollowTheJobsFiles) {
    // Saved with one plant and empty free lists; the files changed after that save.
    Nomina("CASA");
    Edificio->Nuovo();
    Edificio->DatiEdificio.ContaImpianti = 1;
    Edificio->Salva();
    // These files are lists of two-byte numbers, and the count is the size divided by two: 6 bytes
    // in .IIM make 3 plants. The .LCO and .LCA lists have different lengths, 1 and 3, so the test
    // can tell which of them was counted.
    platform::WriteFileAtomic(albero / "Lavori/CASA.IIM", Voci{0, 0, 2, 0, 3, 0});
    platform::WriteFileAtomic(albero / "Lavori/CASA.LIM", Voci{1, 0});
    platform::WriteFileAtomic(albero / "Lavori/CASA.LTR", Voci{4, 0, 5, 0});
    platform::WriteFileAtomic(albero / "Lavori/CASA.LCO", Voci{6, 0});
    platform::WriteFileAtomic(albero / "Lavori/CASA.LCA", Voci{6, 0, 7, 0, 8, 0});
    platform::WriteFileAtomic(albero / "Lavori/CASA.LDA", Voci{9, 0, 10, 0});

    ASSERT_TRUE(Edificio->Carica(1));
    const DatiEdificio& d = Edificio->DatiEdificio;
    // The count of 1 saved in the record gives way to the 3 entries of the index.
    EXPECT_EQ(d.ContaImpianti, 3);
    EXPECT_EQ(d.LiberiImpianti, 1);
    EXPECT_EQ(d.LiberiTronchi, 2);
    EXPECT_EQ(d.LiberiCollettori, 1); // the standard-manifold family of a two-pipe job
    EXPECT_EQ(d.LiberiDerivazioniAnello, 2);

    Edificio->DatiEdificio.TipoImpianto = 1;
    Edificio->Salva();
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(Edificio->DatiEdificio.LiberiCollettori, 3); // the ring-manifold family

    // Without the files, nothing is counted.
    for (const char* ext : {".IIM", ".LIM", ".LTR", ".LCA", ".LDA"})
        fs::remove(albero / ("Lavori/CASA" + std::string(ext)));
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 0);
    EXPECT_EQ(Edificio->DatiEdificio.LiberiImpianti, 0);
    EXPECT_EQ(Edificio->DatiEdificio.LiberiCollettori, 0);
}

TEST_F(Edificio_, ANewUnnamedJobStartsWithoutTheFilesOfALeftOverOne) {
    // An unnamed job left behind by a crash: two plants, a free list, a half-written save.
    albero.ScriviBytes("Lavori/$_NONE_$.IMP", Voci(2 * 784, 0x11));
    albero.ScriviBytes("Lavori/$_NONE_$.IIM", Voci{0, 0, 1, 0});
    // The lower-case name belongs to the same job: the clean-up has to match names without regard
    // to case.
    albero.ScriviBytes("Lavori/$_none_$.lim", Voci{5, 0});
    albero.ScriviBytes("Lavori/$_NONE_$.$T$", Voci(kDim, 0x22));
    albero.ScriviBytes("Lavori/$_NONE_$.$T$.tmp123456", Voci(10, 0x33));
    // The old store is 7000 bytes, so a size of 6148 afterwards shows that it was replaced and not
    // kept.
    albero.ScriviBytes("Lavori/$_NONE_$.RDF", Voci(7000, 0x44));
    albero.ScriviBytes("Lavori/$_NONE_$.001", Voci(3, 0x55));
    // Files of other jobs stay.
    albero.ScriviBytes("Lavori/CASA.IMP", Voci(784, 0x66));
    // This name goes on after the job's name before the dot, and the next one has a letter in
    // front. Neither is the job's name followed by a dot, so both must stay.
    albero.ScriviBytes("Lavori/$_NONE_$-T01.dxf", Voci(4, 0x77));
    albero.ScriviBytes("Lavori/X$_NONE_$.IIM", Voci{0, 0});

    Nomina("$_NONE_$", ".$T$");
    Edificio->Nuovo();

    for (const char* nome : {"$_NONE_$.IMP", "$_NONE_$.IIM", "$_none_$.lim", "$_NONE_$.$T$",
                             "$_NONE_$.$T$.tmp123456", "$_NONE_$.001"})
        EXPECT_FALSE(albero.Esiste(std::string("Lavori/") + nome)) << nome;
    for (const char* nome : {"CASA.IMP", "$_NONE_$-T01.dxf", "X$_NONE_$.IIM"})
        EXPECT_TRUE(albero.Esiste(std::string("Lavori/") + nome)) << nome;
    EXPECT_EQ(albero.LeggiBytes("Lavori/$_NONE_$.RDF").size(), 6148u); // a new, empty store

    // The first plant of the new job is record 0 of a new index.
    EXPECT_EQ(Impianto->NumeroImpianti(), 0);
    Impianto->DatiDefault(1, Impianto->DatiImpianto);
    // The left-over free list offered number 5 and the old index had two entries. Getting record 0
    // shows that neither had any influence.
    EXPECT_EQ(Impianto->NuovoRecord(), 0);
    EXPECT_EQ(albero.LeggiBytes("Lavori/$_NONE_$.IIM"), (Voci{0, 0}));
    EXPECT_EQ(Edificio->DatiEdificio.LiberiImpianti, 0);

    // A named new job leaves the unnamed job's files alone.
    Nomina("VILLA");
    Edificio->Nuovo();
    EXPECT_TRUE(albero.Esiste("Lavori/$_NONE_$.IIM"));
}

TEST_F(Edificio_, AJobNameMustBeAPlainFileName) {
    Nomina("CASA");
    const std::string file = Edificio->FileLavoro();
    // The refused names are the empty one, the two folder names made of dots, and names with a
    // slash, a backslash or a drive prefix. After each refusal the path bound for CASA must still
    // be there.
    for (const char* nome : {"", ".", "..", "../CASA", "a/b", "a\\b", "C:CASA"}) {
        SCOPED_TRACE(nome);
        Edificio->NomeProgetto = nome;
        EXPECT_THROW(Edificio->AssegnaFileLavoro(), platform::IoError);
        EXPECT_EQ(Edificio->FileLavoro(), file);
    }
    // With a valid name again, the extension is the sole cause of the next refusal. Name and
    // extension are both joined into the path, so both must be checked.
    Edificio->NomeProgetto = "CASA";
    Edificio->EstensioneProgetto = "/../X";
    EXPECT_THROW(Edificio->AssegnaFileLavoro(), platform::IoError);
    EXPECT_EQ(Edificio->FileLavoro(), file);
}

TEST_F(Edificio_, ShippedNotesTemplatesFollowThePlantType) {
    // The real templates are copied from the source tree into the test's own archive folder, where
    // Nuovo looks for them.
    for (const char* nome : {"notetalv.NOT", "notemono.NOT"})
        platform::CopyFileKeepingDate(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome,
                                      albero / (std::string("Archivi/") + nome));
    const struct {
        std::uint8_t tipo;
        const char* nome;
        const char* titolo;
    } casi[] = {{0, "CASA", "IMPIANTO A COLLETTORI"}, {1, "VILLA", "IMPIANTO MONOTUBO"}};
    for (const auto& c : casi) {
        Configurazioni->Dati.TipoImpianto = c.tipo;
        Nomina(c.nome);
        Edificio->Nuovo();
        const Voci note = albero.LeggiBytes(std::string("Lavori/") + c.nome + ".NOT");
        const std::string testo(note.begin(), note.end());
        // The title tells which of the two templates was used, and the check after it makes sure
        // that the CR LF line ends survive the copy.
        EXPECT_NE(testo.find(c.titolo), std::string::npos) << c.nome;
        EXPECT_NE(testo.find("\r\n"), std::string::npos) << c.nome;
    }
}
