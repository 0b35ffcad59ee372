/*
 * Drives the global plant object, the job and plant deletion over a temporary tree, and checks the
 * results mostly as raw bytes of the job's files. A plant number leads through the .IIM index to a
 * record position, and that position to a 784-byte record in .IMP; positions freed by deletions go
 * to .LIM. The fixture starts the program, and a test must call Nomina before the files have a
 * place to be. Records are then filled by DatiDefault, added by NuovoRecord and found again by
 * Carica, while the plant count in the job's own data has to agree with the index.
 */
#include "model/Impianto.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/Configurazioni.h"
#include "model/SchemaBase.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using Voci = std::vector<std::uint8_t>;

namespace {

// Length of a plant record in .IMP. The file has no header, so record r starts at r * kDim: record
// 2 at 1568.
constexpr std::size_t kDim = 784;

// Builds the expected content of an index or free list: 16-bit positions, low byte first, so {0,
// 2} becomes 00 00 02 00.
Voci Le(std::initializer_list<std::uint16_t> voci) {
    Voci out;
    for (std::uint16_t v : voci) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

// Reads with at(), so a file shorter than expected throws and fails the test instead of reading
// past its end.
std::uint16_t U16(const Voci& f, std::size_t off) {
    return static_cast<std::uint16_t>(f.at(off) | (f.at(off + 1) << 8));
}

// A record whose every byte is set to something, text lengths within their capacity.
Voci ImpiantoDiProva() {
    Voci f(kDim);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 11 % 253);
    // These four offsets hold the length bytes of texts. The pattern would put too large a length
    // in some of them: at 344 it gives 344 * 11 % 253 = 242.
    f[48] = 100;
    f[344] = 5;
    f[496] = 4;
    f[511] = 9;
    return f;
}

} // namespace

using Impianto_ = LavoroAperto;

// With no job named there is no index to read, so Carica answers status 1 and the current plant
// stays 0.
TEST_F(Impianto_, StartsWithEveryFieldZeroAndNoFileBound) {
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes(), platform::Bytes(kDim));
    EXPECT_FALSE(Impianto->EsisteSCI);
    EXPECT_EQ(Impianto->NumeroImpianti(), 0);
    EXPECT_EQ(Impianto->DimensioneSCI(), 0);
    EXPECT_EQ(Impianto->Carica(1), 1);
    EXPECT_EQ(ImpiantoCorrente, 0);
}

// The record starts full of 0xEE, so a byte that DatiDefault left alone would show up as a
// difference. The settings changed here must reappear in the record at offsets 8 to 42.
TEST_F(Impianto_, NewPlantRecordMatchesTheTableByteForByte) {
    DatiConfigurazioni& cfg = Configurazioni->Dati;
    cfg.TMandata = 70;
    cfg.SaltoTermico = 10;
    cfg.IndiceTubi = -2.0;
    cfg.MaterialeDerivazioni = 'M';
    cfg.DiametroMinimo = 12;
    cfg.Bilanciamento = 1;
    DatiImpianto d;
    d.Image = platform::Bytes(Voci(kDim, 0xEE)); // the whole record is filled
    Impianto->DatiDefault(3, d);
    EXPECT_EQ(ImpiantoCorrente, 3);

    Voci f(kDim, 0);
    PutF64(f, 8, 70.0);
    PutF64(f, 16, 10.0);
    PutF64(f, 32, -2.0);
    PutU8(f, 40, 'M');
    PutU8(f, 41, 12);
    PutU8(f, 42, 1);
    PutStr(f, 48, "Nuovo");
    PutU16(f, 306, 3);
    PutStr(f, 344, "CA001");
    PutU8(f, 360, 'A');
    PutF64(f, 416, 10.0);
    PutF64(f, 424, 2.5);
    PutStr(f, 496, "int.");
    PutU16(f, 502, 1);
    PutI32(f, 504, -1); // PosizioneSCI
    PutU8(f, 510, ' ');
    PutI32(f, 704, 1);  // Tavola
    PutI32(f, 708, -1); // PrimoBlocco
    PutI32(f, 712, -1); // UltimoBlocco
    // Offsets 752 and 756 are 48 and 52 within the 80-byte drawing block, which starts at 704 and
    // ends the record.
    PutI32(f, 752, -1);
    PutI32(f, 756, -1);
    const Voci scritto = d.ToBytes().vector();
    // ASSERT stops at the first differing byte, and its offset tells which field is wrong.
    for (std::size_t i = 0; i < kDim; ++i) ASSERT_EQ(scritto[i], f[i]) << "offset " << i;
}

TEST_F(Impianto_, RecordFieldsDecodeFromTheirOffsetsAndSurviveASave) {
    Voci f = ImpiantoDiProva();
    PutStr(f, 48, "Palazzina A");
    PutU16(f, 306, 2);
    PutF64(f, 336, 12500.0);
    PutStr(f, 344, "CA007");
    PutF64(f, 488, 4.5);
    PutStr(f, 496, "PO003");
    PutI32(f, 504, 4096);
    PutU16(f, 508, 0xFFFE); // -2
    PutU8(f, 510, 'T');
    PutStr(f, 511, "12");
    PutI32(f, 704, 5);
    PutI32(f, 712, 40);
    const DatiImpianto d = DatiImpianto::FromBytes(platform::Bytes(f));
    EXPECT_EQ(d.DescrizioneImpianto, "Palazzina A");
    EXPECT_EQ(d.NumeroImpianto, 2);
    EXPECT_EQ(d.PotNetta, 12500.0);
    EXPECT_EQ(d.CodiceGeneratore, "CA007");
    EXPECT_EQ(d.PrevalenzaElettropompa, 4.5);
    EXPECT_EQ(d.CodicePompa, "PO003");
    EXPECT_EQ(d.PosizioneSCI, 4096);
    EXPECT_EQ(d.LunghezzaSCI, -2);
    EXPECT_EQ(d.TipoErrore, 'T');
    EXPECT_EQ(d.NumeroErrore, "12");
    EXPECT_EQ(d.DatiDisegno2D.Tavola, 5);
    EXPECT_EQ(d.DatiDisegno2D.UltimoBlocco, 40);

    // Written and read back through the plant files, every byte stays.
    Nomina("CASA");
    Impianto->DatiImpianto = d;
    EXPECT_EQ(Impianto->NuovoRecord(), 0);
    // Memory is blanked first, so the bytes compared below can only come from the file.
    // LeggiRecord takes a record position counted from 0, not a plant number.
    Impianto->DatiImpianto = DatiImpianto();
    EXPECT_EQ(Impianto->LeggiRecord(0), 0);
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes().vector(), f);
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IMP"), f);
}

// Starting from 0x5A everywhere shows what the reset skips: bytes 12 to 15 and 58 to 63. Code that
// writes those bytes in Azzera would break this.
TEST_F(Impianto_, PlanDrawingBlockResetKeepsItsReservedBytes) {
    DatiDisegno2D b = DatiDisegno2D::FromBytes(platform::Bytes(Voci(80, 0x5A)));
    b.Azzera();
    Voci f(80, 0x5A);
    PutI32(f, 0, 1);
    PutI32(f, 4, -1);
    PutI32(f, 8, -1);
    std::fill(f.begin() + 16, f.begin() + 48, 0);
    PutI32(f, 48, -1);
    PutI32(f, 52, -1);
    PutU16(f, 56, 0);
    std::fill(f.begin() + 64, f.end(), 0);
    EXPECT_EQ(b.ToBytes().vector(), f);

    // A new block has zeros where a reset keeps what it found.
    std::fill(f.begin() + 12, f.begin() + 16, 0);
    std::fill(f.begin() + 58, f.begin() + 64, 0);
    EXPECT_EQ(DatiDisegno2D::Nuovo().ToBytes().vector(), f);
}

TEST_F(Impianto_, ThreePlantsSavedReopenedAndOneDeleted) {
    Nomina("CASA");
    Edificio->Nuovo();
    const char* nomi[] = {"Primo", "Secondo", "Terzo"};
    // Each plant's schematic, the root alone, one after the other in .SCI.
    TC_SCHEMA_BASE radice;
    Costruttore k(radice);
    const Voci stream = radice.ComponiStream();
    Voci sci;
    for (std::uint16_t n = 1; n <= 3; ++n) {
        // DatiDefault fills the whole record, so it has to come before the description and the
        // schematic's position are set.
        Impianto->DatiDefault(n, Impianto->DatiImpianto);
        Impianto->DatiImpianto.DescrizioneImpianto = nomi[n - 1];
        // The position is the number of bytes already gathered: for a stream of L bytes the plants
        // get 0, L and 2L.
        Impianto->DatiImpianto.PosizioneSCI = static_cast<std::int32_t>(sci.size());
        Impianto->DatiImpianto.LunghezzaSCI = static_cast<std::int16_t>(stream.size());
        sci.insert(sci.end(), stream.begin(), stream.end());
        EXPECT_EQ(Impianto->NuovoRecord(), n - 1);
        // The count is raised by hand here; it must match the plants added before the job is
        // saved.
        ++Edificio->DatiEdificio.ContaImpianti;
    }
    albero.ScriviBytes("Lavori/CASA.SCI", sci);
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({0, 1, 2}));
    Edificio->Salva();

    // After the restart everything checked has to come from the files, which is why Salva comes
    // first and the job is named again.
    Riavvia();
    Nomina("CASA");
    ASSERT_TRUE(Edificio->Carica(3));
    EXPECT_EQ(ImpiantoCorrente, 3);
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "Terzo");
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    EXPECT_EQ(Impianto->NumeroImpianti(), 3);

    // Plant 2 is index entry 1, holding position 1. The entry is taken out, position 1 goes to the
    // free list, and the later plant is renumbered inside its own record; .IMP is neither
    // shortened nor shifted.
    ASSERT_TRUE(CancellaImpianto(2));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({0, 2}));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.LIM"), Le({1}));
    const Voci imp = albero.LeggiBytes("Lavori/CASA.IMP");
    ASSERT_EQ(imp.size(), 3 * kDim);
    EXPECT_EQ(U16(imp, 0 * kDim + 306), 1);
    EXPECT_EQ(U16(imp, 1 * kDim + 306), 2); // the deleted plant's record stays as it was
    EXPECT_EQ(U16(imp, 2 * kDim + 306), 2); // plant 3 moved down
    EXPECT_EQ(Edificio->DatiEdificio.LiberiImpianti, 1);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    const Voci tvl = albero.LeggiBytes("Lavori/CASA.TVL"); // the job was saved
    // The saved job carries the same two values just checked in memory, 1 freed record and 2
    // plants.
    EXPECT_EQ(U16(tvl, 886), 1);
    EXPECT_EQ(U16(tvl, 976), 2);

    // Plant 2 now goes through index entry 1 to record 2, which still holds the third plant's
    // data.
    ASSERT_EQ(Impianto->Carica(2), 0);
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "Terzo");
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 2);

    // The next plant takes the freed record, and the free list goes.
    Impianto->DatiDefault(3, Impianto->DatiImpianto);
    // The freed position 1 is used again rather than a new position 3, and the index entry is
    // appended. From here on record order and plant order differ, so a record must be reached
    // through the index.
    EXPECT_EQ(Impianto->NuovoRecord(), 1);
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({0, 2, 1}));
    EXPECT_FALSE(albero.Esiste("Lavori/CASA.LIM"));
    EXPECT_EQ(Edificio->DatiEdificio.LiberiImpianti, 0);

    // Deleting the plant numbered last renumbers nothing else.
    ASSERT_TRUE(CancellaImpianto(3));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({0, 2}));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.LIM"), Le({1}));
    const Voci dopo = albero.LeggiBytes("Lavori/CASA.IMP");
    EXPECT_EQ(U16(dopo, 0 * kDim + 306), 1);
    EXPECT_EQ(U16(dopo, 2 * kDim + 306), 2);
    // Agrees with the two entries left in .IIM, although the test did not raise the count after
    // the last NuovoRecord.
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
}

TEST_F(Impianto_, RefusedDeletionsChangeNothing) {
    Nomina("CASA");
    Edificio->Nuovo();
    for (std::uint16_t n = 1; n <= 2; ++n) {
        Impianto->DatiDefault(n, Impianto->DatiImpianto);
        Impianto->NuovoRecord();
    }
    Edificio->DatiEdificio.ContaImpianti = 2;
    // Empties the list of warnings, so each pass below sees only the one its own refusal gives.
    PrendiAvvisi();
    const Voci iim = albero.LeggiBytes("Lavori/CASA.IIM");
    const Voci imp = albero.LeggiBytes("Lavori/CASA.IMP");
    // With two plants, 0 lies just below the valid range and 3 just above it; 65535 is the largest
    // number the type holds.
    for (std::uint16_t n : {0, 3, 65535}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(CancellaImpianto(n));
        const std::vector<std::string> avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_EQ(avvisi[0], "L'impianto " + std::to_string(n) + " non esiste.");
        EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), iim);
        EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IMP"), imp);
        EXPECT_FALSE(albero.Esiste("Lavori/CASA.LIM"));
        // The job has not been saved yet, so a .TVL appearing here would mean that a refused
        // deletion saved it.
        EXPECT_FALSE(albero.Esiste("Lavori/CASA.TVL"));
        EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    }

    // The only plant of a job stays: a job without plants could not be opened again.
    ASSERT_TRUE(CancellaImpianto(1));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({1}));
    // The remaining plant keeps its record at position 1, but the number in it goes from 2 to 1.
    EXPECT_EQ(U16(albero.LeggiBytes("Lavori/CASA.IMP"), kDim + 306), 1);
    const Voci tvl = albero.LeggiBytes("Lavori/CASA.TVL");
    EXPECT_FALSE(CancellaImpianto(1));
    EXPECT_EQ(PrendiAvvisi(),
              (std::vector<std::string>{"L'unico impianto del lavoro non può essere cancellato."}));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.IIM"), Le({1}));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.LIM"), Le({0}));
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.TVL"), tvl);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
}

// Carica reads the index, makes the plant current and only then reads the record. A missing file
// is answered with status 1, while an index or data file too short for the request throws.
TEST_F(Impianto_, LoadingReportsMissingFilesByStatusAndRaisesOnDamage) {
    Nomina("CASA");
    ImpiantoCorrente = 5;
    // No index: status 1, nothing changes.
    EXPECT_EQ(Impianto->Carica(1), 1);
    EXPECT_EQ(ImpiantoCorrente, 5);

    // An index without the data file: status 1, and the plant is current all the same.
    platform::WriteFileAtomic(albero / "Lavori/CASA.IIM", Le({0, 1}));
    EXPECT_EQ(Impianto->Carica(2), 1);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->LeggiRecord(0), 1);

    // A plant beyond the index, plant 0, or a record beyond a short data file raise, and the
    // record in memory stays.
    platform::WriteFileAtomic(albero / "Lavori/CASA.IMP", Voci(kDim + 100, 0x12));
    Impianto->DatiImpianto.DescrizioneImpianto = "in memoria";
    EXPECT_THROW(Impianto->Carica(3), platform::IoError);
    EXPECT_THROW(Impianto->Carica(0), platform::IoError);
    EXPECT_THROW(Impianto->Carica(2), platform::IoError);
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "in memoria");
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->Carica(1), 0);
    // Two filler bytes of 0x12 at offset 306, which proves that the record was really read.
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 0x1212);

    // A record is written at its place.
    Impianto->DatiImpianto.NumeroImpianto = 1;
    // Position 1 starts at byte 784, so the write completes the cut record and the file grows from
    // 884 to 1568 bytes.
    EXPECT_EQ(Impianto->ScriviRecord(1), 0);
    const Voci imp = albero.LeggiBytes("Lavori/CASA.IMP");
    EXPECT_EQ(imp.size(), 2 * kDim);
    EXPECT_EQ(U16(imp, kDim + 306), 1);
    EXPECT_EQ(U16(imp, 306), 0x1212);
}

// Existence and size of .SCI are taken when the files are bound and kept until the next binding.
// Code that needs the present size after the file has changed must bind again.
TEST_F(Impianto_, SchematicSizeIsTheOneOfTheFileFoundAtBinding) {
    albero.ScriviBytes("Lavori/CASA.SCI", Voci(300, 1));
    Nomina("CASA");
    EXPECT_EQ(Impianto->FileSCI(), DriveTvl->DIR_LAVORI + "CASA.SCI");
    EXPECT_TRUE(Impianto->EsisteSCI);
    EXPECT_EQ(Impianto->DimensioneSCI(), 300);

    // Bound to another job's files, as the open dialog's preview does.
    albero.ScriviBytes("Lavori/ALTRO.SCI", Voci(0));
    Impianto->AssegnaFile(DriveTvl->DIR_LAVORI + "VILLA");
    EXPECT_FALSE(Impianto->EsisteSCI);
    albero.ScriviBytes("Lavori/VILLA.SCI", Voci(50, 1)); // made after the binding
    // Still 0 although the file now has 50 bytes; the second AssegnaFile picks them up.
    EXPECT_EQ(Impianto->DimensioneSCI(), 0);
    Impianto->AssegnaFile(DriveTvl->DIR_LAVORI + "VILLA");
    EXPECT_EQ(Impianto->DimensioneSCI(), 50);
    EXPECT_EQ(Impianto->Famiglia().FileIndice(), DriveTvl->DIR_LAVORI + "VILLA.IIM");
}
